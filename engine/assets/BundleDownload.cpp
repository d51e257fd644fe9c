/*
 * Gets a bundle from the disk cache or from a transfer, and puts both through the same Check
 * before use. Start either finishes at once, from the cache or with an error, or leaves a transfer
 * that Poll must be called on until it returns true. Success sets bundle_, failure goes through
 * Finish and sets error_, and both set done_.
 */
#include "engine/assets/BundleDownload.h"

#include <system_error>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Md5.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/net/WebDownload.h"

namespace Engine {
namespace {

// The name becomes part of a file name. Without dots and slashes it cannot lead out of the cache
// folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The bundle in `bytes` when it is the one asked for; the reason otherwise.
std::shared_ptr<const AssetBundle> Check(const std::string& bytes, const std::string& name, const std::string& md5,
                                         const std::string& source, std::string& why) {
    if (md5.empty()) {
        why = source + ": no MD5 to check it against";
        return nullptr;
    }
    // The sum is compared before the bytes are inflated or parsed. Only the expected sum is
    // lowered, so this relies on Md5Hex giving lower-case digits.
    if (const std::string got = Md5Hex(bytes); got != Lower(md5)) {
        why = source + ": its MD5 " + got + " is not the stored file's " + Lower(md5);
        return nullptr;
    }
    auto bundle = AssetBundle::Read(bytes, source, &why);
    if (bundle && bundle->name() != name) {
        why = source + ": it holds the bundle \"" + bundle->name() + "\", not \"" + name + "\"";
        return nullptr;
    }
    return bundle;
}

}  // namespace

std::filesystem::path BundleDownload::CachePath(const std::string& cacheName, int version) {
    // "parisbundle" with version 3 gives "bundles/parisbundle.v3", so a new version misses the old
    // file and is fetched.
    return std::filesystem::path(Application::persistentDataPath()) / "bundles" /
           (cacheName + ".v" + std::to_string(version));
}

std::shared_ptr<BundleDownload> BundleDownload::Start(const std::string& url, const std::string& cacheName, int version,
                                                      const std::string& expectedMd5) {
    auto d = std::shared_ptr<BundleDownload>(new BundleDownload());
    d->name_ = cacheName;
    d->md5_ = expectedMd5;
    d->version_ = version;
    if (!PlainName(cacheName) || version < 0) {
        d->Finish("bad bundle cache name \"" + cacheName + "\"");
        return d;
    }
    const auto path = CachePath(cacheName, version);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        std::string why;
        auto bytes = Assets::ReadFile(path);
        auto bundle = bytes ? Check(*bytes, cacheName, expectedMd5, path.string(), why) : nullptr;
        if (!bytes) why = path.string() + ": unreadable";
        if (bundle) {
            d->bundle_ = std::move(bundle);
            d->fromCache_ = true;
            d->progress_ = 1;
            d->done_ = true;
            return d;
        }
        // The failed file is moved out of the way and control falls through to a fresh transfer.
        Files::SetAside(path, why);
    }
    d->transfer_ = Net::Downloader().Start(url);
    return d;
}

bool BundleDownload::Poll() {
    if (done_) return true;
    if (!transfer_) return false;
    // Held below 1 until the bundle has passed its checks: a transfer at 1.0 still shows 0.999
    // here.
    progress_ = std::min(transfer_->progress, 0.999f);
    if (!transfer_->isDone) return false;
    if (!transfer_->error.empty()) {
        Finish(transfer_->error);
        return true;
    }
    std::string why;
    auto bundle = Check(transfer_->body, name_, md5_, "download of " + name_, why);
    if (!bundle) {
        Finish(why);
        return true;
    }
    std::string writeError;
    // A failed write is only a warning, because the checked bundle is already in memory; the next
    // Start has to fetch it again. The body is needed here, so the transfer is released
    // afterwards.
    if (!Files::WriteAtomic(CachePath(name_, version_), transfer_->body, Files::kShared, Files::Durability::Durable,
                            &writeError))
        LogWarning("bundle " + name_ + ": not kept in the cache: " + writeError);
    bundle_ = std::move(bundle);
    transfer_.reset();
    progress_ = 1;
    done_ = true;
    return true;
}

void BundleDownload::Cancel() {
    // A finished download keeps its result; without this test a late Cancel would give a good
    // bundle an error.
    if (done_) return;
    if (transfer_) transfer_->Cancel();
    Finish("cancelled");
}

// Taken by value because Poll passes the transfer's own error text, and the transfer is released
// here.
void BundleDownload::Finish(std::string error) {
    error_ = std::move(error);
    transfer_.reset();
    done_ = true;
}

}  // namespace Engine
