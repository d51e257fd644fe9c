#pragma once
// The access tokens of the local social stand-in: they carry the Facebook identity they stand for, so
// the local backend can turn a token into the identity without a network. The local social login issues
// them with Encode; a real deployment plugs in its own verifier (LocalAuth::SetFacebookTokenVerifier).
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Backend {

struct FacebookIdentity {
    std::string uid;  // the Facebook user id
    std::string email;
    std::string displayName;
    std::string photoUrl;
};

struct LocalFacebookToken {
    static std::string Encode(const FacebookIdentity& identity);
    // nullopt for a token that is not one of ours or names no user.
    static std::optional<FacebookIdentity> Decode(std::string_view token);
};

}  // namespace Platform::Backend
