#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/backend/ResponseControls.h"
#include "platform/backend/Storage.h"

namespace Platform::Backend {

class LocalBackend;

class LocalStorage : public IStorage {
public:
    explicit LocalStorage(LocalBackend& owner) : owner_(owner) {}
    // "file://..." of <cloud folder>/storage/<path> when that file exists.
    void GetDownloadUrl(const std::string& path, std::function<void(const UrlResult&)> done) override;

    ResponseControls& Controls() { return controls_; }
    std::filesystem::path Root() const;
    // The file a storage path names, when the path stays inside `root`: no empty, "." or ".." segments,
    // no backslashes or control characters, and no link leading out.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root, const std::string& path,
                                                        std::string* error = nullptr);
    static std::string FileUrl(const std::filesystem::path& absolute);

private:
    LocalBackend& owner_;
    ResponseControls controls_;
};

}  // namespace Platform::Backend
