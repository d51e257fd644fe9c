#pragma once
// File storage as the game calls it: a download link for a stored file.
#include <functional>
#include <string>

namespace Platform::Backend {

struct UrlResult {
    bool succeeded = false;
    std::string url;
    std::string error;
    // The stored file's MD5, 32 lower-case hex digits (from the storage's metadata): a download of the
    // link that differs from it is damaged.
    std::string md5;
};

class IStorage {
public:
    virtual ~IStorage() = default;
    // Path relative to the storage root ("bundles/NewYork/v3.bundle").
    virtual void GetDownloadUrl(const std::string& path, std::function<void(const UrlResult&)> done) = 0;
};

}  // namespace Platform::Backend
