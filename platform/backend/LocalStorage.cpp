#include "platform/backend/LocalStorage.h"

#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/assets/Md5.h"
#include "engine/base/Log.h"
#include "engine/net/WebDownload.h"
#include "platform/backend/Completions.h"
#include "platform/backend/LocalBackend.h"

namespace Platform::Backend {

std::filesystem::path LocalStorage::Root() const { return owner_.settings().StorageRoot(); }

std::optional<std::filesystem::path> LocalStorage::Resolve(const std::filesystem::path& root, const std::string& path,
                                                           std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::filesystem::path> {
        if (error) *error = "bad storage path \"" + path + "\": " + why;
        return std::nullopt;
    };
    if (path.empty()) return fail("empty");
    if (path.front() == '/') return fail("not relative");
    std::filesystem::path out = root;
    std::size_t start = 0;
    // The "<=" gives a trailing slash one more pass: for "a/" the start becomes 2, equal to the
    // size, the segment is empty and the path is refused. With "<" it would be accepted.
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty()) return fail("an empty segment");
        if (seg == "." || seg == "..") return fail("a '" + seg + "' segment");
        for (char ch : seg) {
            auto c = static_cast<unsigned char>(ch);
            // The unsigned copy matters: as a signed char, a UTF-8 byte above 0x7f would be
            // negative and count as a control character.
            if (c < 0x20 || c == 0x7f || ch == '\\') return fail("a control character or backslash");
        }
        out /= seg;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A link inside the folder must not lead out of it either.
    std::error_code ec;
    // The root is made canonical too; otherwise a link in the root's own path would make the files
    // in it look as if they were outside. The weak form also accepts a file that does not exist
    // yet.
    auto canonicalRoot = std::filesystem::weakly_canonical(root, ec);
    auto canonical = std::filesystem::weakly_canonical(out, ec);
    if (ec) return fail(ec.message());
    auto rel = canonical.lexically_relative(canonicalRoot);
    // With root /s, the file /s/a gives "a", while a link to /t/a gives "../t/a" and is refused.
    if (rel.empty() || *rel.begin() == "..") return fail("outside the storage folder");
    return canonical;
}

std::string LocalStorage::FileUrl(const std::filesystem::path& absolute) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // Works byte by byte, so a multi-byte character becomes several escapes. A space, 0x20,
    // becomes "%20": the high half is 2 and the low half 0.
    for (unsigned char c : absolute.generic_string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void LocalStorage::GetDownloadUrl(const std::string& path, std::function<void(const UrlResult&)> done) {
    std::string error;
    auto root = Root();
    auto file = Resolve(root, path, &error);
    if (!file) Engine::LogError(error);
    // Comes after the log, so a bad path is still reported there even when the caller hears
    // nothing.
    if (controls_.neverAnswer) return;
    auto reply = MakeReply<UrlResult>(owner_.completions(), controls_, std::move(done));
    if (!file) return reply(UrlResult{false, {}, error, {}});
    if (controls_.offline) return reply(UrlResult{false, {}, ResponseControls::kOfflineError, {}});
    if (controls_.failing) return reply(UrlResult{false, {}, controls_.failError, {}});
    // Its links are "file://" addresses, which downloads take only inside folders registered so.
    Engine::Net::RegisterFileRoot(root);
    // The job captures copies and not this object or the caller's references, which may be gone by
    // the time it runs.
    owner_.SubmitPlain([file = *file, root, path, reply] {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            return reply(UrlResult{false, {}, "no stored file at \"" + path + "\"", {}});
        // Checked again now that the file exists: a link may have been made meanwhile.
        std::string why;
        auto again = Resolve(root, path, &why);
        if (!again) return reply(UrlResult{false, {}, why, {}});
        auto bytes = Engine::Assets::ReadFile(*again);
        if (!bytes) return reply(UrlResult{false, {}, "cannot read the stored file \"" + path + "\"", {}});
        reply(UrlResult{true, FileUrl(std::filesystem::absolute(*again)), {}, Engine::Md5Hex(*bytes)});
    });
}

}  // namespace Platform::Backend
