/*
 * Turns a Facebook identity into a printable token and back: the fields become JSON, the JSON
 * bytes become hex digits, and a fixed prefix marks the format.
 */
#include "platform/backend/LocalFacebookToken.h"

#include "engine/base/Json.h"

namespace Platform::Backend {
namespace {
constexpr std::string_view kPrefix = "lfb1.";

// Uppercase digits give -1 and so spoil the token; Encode writes lowercase only.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string LocalFacebookToken::Encode(const FacebookIdentity& id) {
    Engine::Json j = {{"uid", id.uid}, {"email", id.email}, {"name", id.displayName}, {"photo", id.photoUrl}};
    std::string text = Engine::JsonText(j);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kPrefix);
    // Unsigned, so that bytes above 127 still give an index from 0 to 15. For example '{' is 0x7b
    // and becomes "7b".
    for (unsigned char c : text) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::optional<FacebookIdentity> LocalFacebookToken::Decode(std::string_view token) {
    if (token.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    token.remove_prefix(kPrefix.size());
    // Each byte takes two digits, so an odd count means a cut or damaged token.
    if (token.size() % 2) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < token.size(); i += 2) {
        int hi = HexValue(token[i]), lo = HexValue(token[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        text += static_cast<char>(hi * 16 + lo);
    }
    auto parsed = Engine::TryParseJson(text, "facebook token");
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Engine::Json& j = *parsed;
    auto str = [&](const char* k) {
        auto it = j.find(k);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    FacebookIdentity id{str("uid"), str("email"), str("name"), str("photo")};
    // Missing or non-string fields read as empty, and only the uid is required.
    if (id.uid.empty()) return std::nullopt;
    return id;
}

}  // namespace Platform::Backend
