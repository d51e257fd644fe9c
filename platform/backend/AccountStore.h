#pragma once
// Backend accounts in the cloud database: users, their e-mail login (salted PBKDF2 hash, never the
// password) and their linked providers. Used from one thread (the backend's worker).
#include <optional>
#include <string>

#include "engine/db/Database.h"
#include "platform/backend/Auth.h"
#include "platform/backend/LocalFacebookToken.h"

namespace Platform::Backend {

class AccountStore {
public:
    explicit AccountStore(Engine::Db::Database& db);

    AuthResult Create(const std::string& email, const std::string& password, int iterations);
    AuthResult SignInWithPassword(const std::string& email, const std::string& password);
    // Signs in the account that carries this identity, making one when none does.
    AuthResult SignInWithFacebook(const FacebookIdentity& identity);
    AuthResult LinkFacebook(const std::string& uid, const FacebookIdentity& identity);
    AuthResult LinkPassword(const std::string& uid, const std::string& email, const std::string& password,
                            int iterations);
    AuthResult Unlink(const std::string& uid, const std::string& providerId);
    std::optional<UserInfo> Find(const std::string& uid);

    // Lower-case ASCII, surrounding blanks dropped: one account per address however it is typed.
    static std::string NormalizeEmail(const std::string& email);
    static bool IsValidEmail(const std::string& normalized);
    static constexpr std::size_t kMinPasswordLength = 6;

private:
    std::string NewUid();
    std::optional<std::string> UidByLogin(const std::string& email);
    Engine::Db::Database& db_;
};

}  // namespace Platform::Backend
