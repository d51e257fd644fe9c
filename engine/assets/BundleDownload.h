#pragma once
// A bundle fetched through the cache in the data folder ("bundles/<name>.v<version>"). The cached file is
// named by the caller's fixed name, never by the address or the content. A cached file that passes its
// checks (it reads as a bundle of that name, and its MD5 is the stored file's) is used without a
// transfer; one that fails them is set aside and fetched again. A download is used only when its MD5 is
// the expected one and it reads as a bundle of that name; it is then kept in the cache (written
// atomically). Main thread only; Poll it once a frame.
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class AssetBundle;
namespace Net {
class Download;
}

class BundleDownload {
public:
    // `expectedMd5`: 32 hex digits of the stored file; a download without one is refused.
    static std::shared_ptr<BundleDownload> Start(const std::string& url, const std::string& cacheName, int version,
                                                 const std::string& expectedMd5);
    static std::filesystem::path CachePath(const std::string& cacheName, int version);

    // Takes in what the transfer did since the last call; true once done.
    bool Poll();
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Empty unless it failed.
    const std::string& error() const { return error_; }
    std::shared_ptr<const AssetBundle> bundle() const { return bundle_; }
    bool fromCache() const { return fromCache_; }
    void Cancel();

private:
    void Finish(std::string error);
    std::string name_;
    std::string md5_;
    int version_ = 0;
    std::shared_ptr<Net::Download> transfer_;
    std::shared_ptr<const AssetBundle> bundle_;
    std::string error_;
    float progress_ = 0;
    bool done_ = false;
    bool fromCache_ = false;
};

}  // namespace Engine
