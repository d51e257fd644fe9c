/*
 * Keeps accounts and their ways to sign in in two SQLite tables: one row per account with its
 * profile and optional e-mail login, and one row per linked outside identity. Methods that change
 * an account write in a transaction, commit, and read the account again through Find, so the
 * caller gets what was stored. Expected refusals come back as results with an error code; database
 * errors are thrown, except for the constraint failures that Create and LinkPassword turn into
 * such results.
 */
#include "platform/backend/AccountStore.h"

#include <algorithm>
#include <cctype>

#include "engine/db/Transaction.h"
#include "platform/backend/PasswordHash.h"

namespace Platform::Backend {
namespace {
using Engine::Db::DbError;
using Engine::Db::Transaction;

AuthResult Fail(AuthError code, std::string error) {
    AuthResult r;
    r.code = code;
    r.error = std::move(error);
    return r;
}

AuthResult Ok(std::optional<UserInfo> user) {
    AuthResult r;
    r.succeeded = true;
    r.user = std::move(user);
    return r;
}

std::string LowerAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

AccountStore::AccountStore(Engine::Db::Database& db) : db_(db) {
    // login_email is the sign-in name and email the profile address. login_email may be NULL, and
    // SQLite lets any number of NULLs share a UNIQUE column, so accounts without an e-mail login
    // do not collide. The profile address is not unique.
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS auth_users (uid TEXT NOT NULL PRIMARY KEY, login_email TEXT UNIQUE, "
        "password_hash BLOB, password_salt BLOB, password_iterations INTEGER, email TEXT NOT NULL DEFAULT '', "
        "display_name TEXT NOT NULL DEFAULT '', photo_url TEXT NOT NULL DEFAULT '')");
    // The primary key lets one outside identity belong to one account at most. It does not stop an
    // account from having two identities of the same provider; LinkFacebook checks that itself.
    db_.Execute(
        "CREATE TABLE IF NOT EXISTS auth_providers (provider_id TEXT NOT NULL, provider_uid TEXT NOT NULL, "
        "uid TEXT NOT NULL, email TEXT NOT NULL DEFAULT '', display_name TEXT NOT NULL DEFAULT '', "
        "photo_url TEXT NOT NULL DEFAULT '', PRIMARY KEY (provider_id, provider_uid))");
    // Find, LinkFacebook and Unlink search by uid, which the primary key does not lead with.
    db_.Execute("CREATE INDEX IF NOT EXISTS auth_providers_uid ON auth_providers (uid)");
}

std::string AccountStore::NormalizeEmail(const std::string& email) {
    auto b = email.find_first_not_of(" \t\r\n");
    auto e = email.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return LowerAscii(email.substr(b, e - b + 1));
}

// Checks only the rough shape: 3 to 254 bytes with exactly one '@' that is neither first nor last.
// "a@b" passes, as no dot is asked for.
bool AccountStore::IsValidEmail(const std::string& s) {
    if (s.size() < 3 || s.size() > 254) return false;
    auto at = s.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == s.size() || s.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Without the cast, bytes above 0x7f could be negative and count as control characters;
        // this way non-ASCII letters pass.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::string AccountStore::NewUid() { return RandomAlnum(28); }

// The match is exact, so the address must already have gone through NormalizeEmail.
std::optional<std::string> AccountStore::UidByLogin(const std::string& email) {
    auto st = db_.Prepare("SELECT uid FROM auth_users WHERE login_email = ?1");
    st.Bind(1, email);
    if (!st.Step()) return std::nullopt;
    return st.ColumnText(0);
}

std::optional<UserInfo> AccountStore::Find(const std::string& uid) {
    auto st = db_.Prepare("SELECT login_email, email, display_name, photo_url FROM auth_users WHERE uid = ?1");
    st.Bind(1, uid);
    if (!st.Step()) return std::nullopt;
    UserInfo u;
    u.uid = uid;
    auto login = st.ColumnOptionalText(0);
    u.email = st.ColumnText(1);
    u.displayName = st.ColumnText(2);
    u.photoUrl = st.ColumnText(3);
    // The e-mail login has no row in auth_providers, so its entry is made from login_email here
    // and comes before the linked identities. HasProvider in LinkPassword relies on this entry.
    if (login) u.providerData.push_back({kPasswordProviderId, *login, *login, "", ""});
    auto pv = db_.Prepare(
        "SELECT provider_id, provider_uid, email, display_name, photo_url FROM auth_providers WHERE uid = ?1 "
        "ORDER BY rowid");
    pv.Bind(1, uid);
    while (pv.Step())
        u.providerData.push_back(
            {pv.ColumnText(0), pv.ColumnText(1), pv.ColumnText(2), pv.ColumnText(3), pv.ColumnText(4)});
    return u;
}

AuthResult AccountStore::Create(const std::string& rawEmail, const std::string& password, int iterations) {
    std::string email = NormalizeEmail(rawEmail);
    if (!IsValidEmail(email)) return Fail(AuthError::InvalidEmail, "the e-mail address is badly formatted");
    if (password.size() < kMinPasswordLength)
        return Fail(AuthError::WeakPassword, "the password must be 6 characters long or more");
    // Answers the usual case early and spares the hashing. It reserves nothing: the UNIQUE column
    // has the last word at the insert.
    if (UidByLogin(email))
        return Fail(AuthError::EmailAlreadyInUse, "the e-mail address is already in use by another account");
    // Hashing is slow on purpose: do it before taking the write lock that another install may be waiting for.
    auto hash = PasswordHash::Make(password, iterations);
    std::string uid = NewUid();
    try {
        Transaction tx(db_);
        auto st = db_.Prepare(
            "INSERT INTO auth_users (uid, login_email, password_hash, password_salt, password_iterations, email) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?2)");
        st.Bind(1, uid).Bind(2, email).Bind(3, hash.hash).Bind(4, hash.salt).Bind(5, hash.iterations).Run();
        tx.Commit();
    } catch (const DbError& e) {
        // Another install can take the address between the check above and the insert. The insert
        // then breaks the UNIQUE rule, and the caller gets the same error as from the early check.
        if (e.IsConstraint())
            return Fail(AuthError::EmailAlreadyInUse, "the e-mail address is already in use by another account");
        throw;
    }
    return Ok(Find(uid));
}

AuthResult AccountStore::SignInWithPassword(const std::string& rawEmail, const std::string& password) {
    std::string email = NormalizeEmail(rawEmail);
    if (!IsValidEmail(email)) return Fail(AuthError::InvalidEmail, "the e-mail address is badly formatted");
    auto st = db_.Prepare(
        "SELECT uid, password_hash, password_salt, password_iterations FROM auth_users WHERE login_email = ?1");
    st.Bind(1, email);
    if (!st.Step()) return Fail(AuthError::UserNotFound, "no account has this e-mail address");
    std::string uid = st.ColumnText(0);
    // The salt and iteration count come from the account's own row, so accounts created with
    // different counts can all be checked.
    PasswordHash h;
    h.hash = st.ColumnBlob(1);
    h.salt = st.ColumnBlob(2);
    h.iterations = static_cast<int>(st.ColumnInt64(3));
    // Ends the read before the slow password check, so that no open statement is held on the
    // database meanwhile. The columns must be read before this.
    st.Reset();
    if (!h.Verify(password)) return Fail(AuthError::WrongPassword, "the password is invalid");
    return Ok(Find(uid));
}

AuthResult AccountStore::SignInWithFacebook(const FacebookIdentity& id) {
    // The lookup and both inserts share one transaction, so a failure between the inserts cannot
    // leave an account without the identity that leads to it.
    Transaction tx(db_);
    auto st = db_.Prepare("SELECT uid FROM auth_providers WHERE provider_id = ?1 AND provider_uid = ?2");
    st.BindAll(kFacebookProviderId, id.uid);
    std::string uid;
    if (st.Step()) {
        // A known identity only leads to its account: the name, e-mail and photo passed in are not
        // written over the stored ones.
        uid = st.ColumnText(0);
    } else {
        // A first sign-in with this identity makes its account.
        uid = NewUid();
        // login_email is left out and stays NULL, so this account cannot sign in by password until
        // LinkPassword sets one.
        db_.Prepare("INSERT INTO auth_users (uid, email, display_name, photo_url) VALUES (?1, ?2, ?3, ?4)")
            .BindAll(uid, id.email, id.displayName, id.photoUrl)
            .Run();
        db_.Prepare(
               "INSERT INTO auth_providers (provider_id, provider_uid, uid, email, display_name, photo_url) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .BindAll(kFacebookProviderId, id.uid, uid, id.email, id.displayName, id.photoUrl)
            .Run();
    }
    // Lets go of the lookup statement before the commit; after finding a row it is still an open
    // read, which would otherwise outlast the transaction.
    st = {};
    tx.Commit();
    return Ok(Find(uid));
}

AuthResult AccountStore::LinkFacebook(const std::string& uid, const FacebookIdentity& id) {
    Transaction tx(db_);
    if (!Find(uid)) return Fail(AuthError::UserNotFound, "the signed-in account no longer exists");
    auto owner = db_.Prepare("SELECT uid FROM auth_providers WHERE provider_id = ?1 AND provider_uid = ?2");
    owner.BindAll(kFacebookProviderId, id.uid);
    if (owner.Step()) {
        // The identity is already linked, and its owner decides the error: this same account, or a
        // different one.
        if (owner.ColumnText(0) == uid)
            return Fail(AuthError::ProviderAlreadyLinked, "this Facebook account is already linked to the user");
        return Fail(AuthError::CredentialAlreadyInUse,
                    "this credential is already associated with a different account");
    }
    // Catches an account that has a different Facebook identity, which the check by identity above
    // cannot see.
    auto has = db_.Prepare("SELECT 1 FROM auth_providers WHERE uid = ?1 AND provider_id = ?2");
    has.BindAll(uid, kFacebookProviderId);
    if (has.Step()) return Fail(AuthError::ProviderAlreadyLinked, "the user already has a Facebook account linked");
    db_.Prepare(
           "INSERT INTO auth_providers (provider_id, provider_uid, uid, email, display_name, photo_url) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .BindAll(kFacebookProviderId, id.uid, uid, id.email, id.displayName, id.photoUrl)
        .Run();
    // The profile fills in what the account does not have yet.
    db_.Prepare(
           "UPDATE auth_users SET email = CASE WHEN email = '' THEN ?2 ELSE email END, "
           "display_name = CASE WHEN display_name = '' THEN ?3 ELSE display_name END, "
           "photo_url = CASE WHEN photo_url = '' THEN ?4 ELSE photo_url END WHERE uid = ?1")
        .BindAll(uid, id.email, id.displayName, id.photoUrl)
        .Run();
    // Both lookups are released before the commit, as in SignInWithFacebook.
    owner = {};
    has = {};
    tx.Commit();
    return Ok(Find(uid));
}

AuthResult AccountStore::LinkPassword(const std::string& uid, const std::string& rawEmail, const std::string& password,
                                      int iterations) {
    std::string email = NormalizeEmail(rawEmail);
    if (!IsValidEmail(email)) return Fail(AuthError::InvalidEmail, "the e-mail address is badly formatted");
    if (password.size() < kMinPasswordLength)
        return Fail(AuthError::WeakPassword, "the password must be 6 characters long or more");
    auto user = Find(uid);
    if (!user) return Fail(AuthError::UserNotFound, "the signed-in account no longer exists");
    if (user->HasProvider(kPasswordProviderId))
        return Fail(AuthError::ProviderAlreadyLinked, "the user already has an e-mail login");
    if (UidByLogin(email))
        return Fail(AuthError::EmailAlreadyInUse, "the e-mail address is already in use by another account");
    // Hashed outside the transaction, as in Create, so the checks above may be out of date by the
    // time of the write. The update guards against that itself.
    auto hash = PasswordHash::Make(password, iterations);
    try {
        Transaction tx(db_);
        // The login_email IS NULL condition repeats the provider check at the moment of writing:
        // if another install added a login during the hashing, no row changes and that login is
        // kept. A profile address that is already set, such as one from Facebook, also stays.
        db_.Prepare(
               "UPDATE auth_users SET login_email = ?2, password_hash = ?3, password_salt = ?4, "
               "password_iterations = ?5, email = CASE WHEN email = '' THEN ?2 ELSE email END "
               "WHERE uid = ?1 AND login_email IS NULL")
            .BindAll(uid, email, hash.hash, hash.salt, hash.iterations)
            .Run();
        // Read right after the update, because the count belongs to the latest write on this
        // connection.
        bool changed = db_.Changes() > 0;
        tx.Commit();
        if (!changed) return Fail(AuthError::ProviderAlreadyLinked, "the user already has an e-mail login");
    } catch (const DbError& e) {
        // The address itself was taken by another account since the UidByLogin check.
        if (e.IsConstraint())
            return Fail(AuthError::EmailAlreadyInUse, "the e-mail address is already in use by another account");
        throw;
    }
    return Ok(Find(uid));
}

AuthResult AccountStore::Unlink(const std::string& uid, const std::string& providerId) {
    Transaction tx(db_);
    if (!Find(uid)) return Fail(AuthError::UserNotFound, "the signed-in account no longer exists");
    int changed = 0;
    if (providerId == kPasswordProviderId) {
        // The password login lives in the account's row, so it is removed by clearing its columns;
        // the profile e-mail stays. SQLite counts matched rows even when their values do not
        // change, so the IS NOT NULL condition is what makes the count 0 for an account without a
        // login.
        db_.Prepare(
               "UPDATE auth_users SET login_email = NULL, password_hash = NULL, password_salt = NULL, "
               "password_iterations = NULL WHERE uid = ?1 AND login_email IS NOT NULL")
            .Bind(1, uid)
            .Run();
        changed = db_.Changes();
    } else {
        db_.Prepare("DELETE FROM auth_providers WHERE uid = ?1 AND provider_id = ?2").BindAll(uid, providerId).Run();
        changed = db_.Changes();
    }
    // An unknown provider id ends here too, as it matches no row. The return comes before the
    // commit.
    if (changed == 0) return Fail(AuthError::NoSuchProvider, "the user has no " + providerId + " provider");
    tx.Commit();
    return Ok(Find(uid));
}

}  // namespace Platform::Backend
