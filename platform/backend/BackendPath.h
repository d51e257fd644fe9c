#pragma once
// A checked path into the realtime database ("NEW/DATA/abc"). One leading and one trailing '/' are
// allowed ("ask/123/"); every segment between must be a usable key: not empty, at most 768 bytes, no
// '.', '#', '$', '[', ']', no control characters. An empty path is the root.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Backend {

class BackendPath {
public:
    static constexpr std::size_t kMaxKeyBytes = 768;
    static constexpr std::size_t kMaxDepth = 32;

    // nullopt with the reason in `error` when the path is refused.
    static std::optional<BackendPath> Parse(std::string_view text, std::string* error = nullptr);
    // Why a single key is refused; empty when it is fine. Keys inside written JSON obey the same rule.
    static std::string CheckKey(std::string_view key);

    const std::vector<std::string>& Segments() const { return segments_; }
    bool IsRoot() const { return segments_.empty(); }
    // "a/b/c"; "" for the root.
    std::string Text() const;
    // Ancestors, outermost first, excluding the root and the path itself.
    std::vector<std::string> AncestorTexts() const;

    friend bool operator==(const BackendPath&, const BackendPath&) = default;

private:
    std::vector<std::string> segments_;
};

}  // namespace Platform::Backend
