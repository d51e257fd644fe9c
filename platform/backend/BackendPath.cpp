/*
 * Parse strips the optional outer slashes, splits the rest at '/', and passes each segment through
 * CheckKey, so a BackendPath it returns holds usable keys. Text and AncestorTexts join those
 * segments again without outer slashes, which gives one spelling per path: "/a/b/" and "a/b" both
 * read "a/b".
 */
#include "platform/backend/BackendPath.h"

#include <fmt/format.h>

namespace Platform::Backend {

std::string BackendPath::CheckKey(std::string_view key) {
    if (key.empty()) return "an empty key";
    if (key.size() > kMaxKeyBytes) return fmt::format("a key of {} bytes (at most {})", key.size(), kMaxKeyBytes);
    for (char ch : key) {
        // Where char is signed, bytes from 0x80 up would be negative and fail as control
        // characters; the cast lets UTF-8 keys through.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "a control character in a key";
        switch (ch) {
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
            case '/': return fmt::format("'{}' in the key \"{}\"", ch, key);
            default: break;
        }
    }
    return {};
}

std::optional<BackendPath> BackendPath::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<BackendPath> {
        if (error) *error = fmt::format("bad path \"{}\": {}", text, why);
        return std::nullopt;
    };
    std::string_view s = text;
    if (!s.empty() && s.front() == '/') s.remove_prefix(1);
    if (!s.empty() && s.back() == '/') s.remove_suffix(1);
    BackendPath p;
    if (s.empty()) {
        // Only "" and "/" mean the root. "//" also ends up empty after stripping, but is refused.
        if (!text.empty() && text != "/") return fail("an empty segment");
        return p;
    }
    std::size_t start = 0;
    while (true) {
        auto slash = s.find('/', start);
        auto seg = s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (auto why = CheckKey(seg); !why.empty()) return fail(why == "an empty key" ? "an empty segment" : why);
        p.segments_.emplace_back(seg);
        // Checked after appending, so 32 segments pass and the 33rd fails.
        if (p.segments_.size() > kMaxDepth) return fail(fmt::format("deeper than {} segments", kMaxDepth));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return p;
}

std::string BackendPath::Text() const {
    std::string out;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (i) out += '/';
        out += segments_[i];
    }
    return out;
}

std::vector<std::string> BackendPath::AncestorTexts() const {
    std::vector<std::string> out;
    std::string acc;
    // Writing i + 1 < size keeps the unsigned arithmetic from wrapping for the root, which has no
    // segments.
    for (std::size_t i = 0; i + 1 < segments_.size(); ++i) {
        if (i) acc += '/';
        acc += segments_[i];
        out.push_back(acc);
    }
    return out;
}

}  // namespace Platform::Backend
