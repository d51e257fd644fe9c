/*
 * Exercises the local sign-in service against backends that live in the test world's data folder:
 * accounts, password and Facebook sign-in, linking, sessions across restarts, injected failures
 * and what is left on disk. The fixture subscribes before the service is ready and counts state
 * and token events, so a test can say exactly which step fired one. Requests go through helpers
 * that step the world until the callback has run, so each result is in hand before the next line.
 * Two closing tests check password hashing and the local Facebook token without a backend.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BackendFixture.h"
#include "engine/base/Log.h"
#include "engine/db/Database.h"
#include "platform/backend/PasswordHash.h"

namespace BackendTesting {
namespace {

// Kept in lower case, because a later test types the same address in capitals with spaces around
// it and must reach the same account.
const std::string kEmail = "device-7f3a@accounts.panterra.invalid";
// Distinctive on purpose of the search below: files and log records are scanned for these exact
// bytes, and a common word could turn up there by chance.
const std::string kPassword = "Zq7-unique-Password-81";

// Tokens made with different uids carry the same email unless one is given, so a test can show
// which of the two decides the account.
std::string FacebookToken(const std::string& uid, const std::string& email = "cook@example.com") {
    return LocalFacebookToken::Encode({uid, email, "Cook", "https://pics.example/" + uid});
}

class AuthTest : public BackendFixture {
protected:
    // Both counters start from zero in each test, since gtest builds a new fixture object every
    // time.
    int stateEvents = 0, tokenEvents = 0;
    // Subscribing comes before the wait, so the event that announces readiness is counted and
    // every test body starts with stateEvents at 1. The subscriptions belong to this backend: a
    // test that replaces it must subscribe again.
    void SetUp() override {
        auth().StateChanged().Subscribe([this](IAuth& sender) {
            EXPECT_EQ(&sender, &auth());
            ++stateEvents;
        });
        auth().IdTokenChanged().Subscribe([this](IAuth&) { ++tokenEvents; });
        AwaitReady(auth());
    }
    // A success leaves the new account signed in, which most tests here use as their starting
    // point.
    AuthResult Create(const std::string& email = kEmail, const std::string& password = kPassword) {
        return AwaitAuth([&](IAuth::Done d) { auth().CreateUserWithEmailAndPassword(email, password, d); });
    }
    // Takes the service as an argument, so the same helper signs in on a second install.
    AuthResult SignIn(LocalAuth& a, const std::string& email, const std::string& password) {
        return AwaitAuth([&](IAuth::Done d) { a.SignInWithEmailAndPassword(email, password, d); });
    }
    AuthResult Link(const Credential& c) {
        return AwaitAuth([&](IAuth::Done d) { auth().LinkWithCredential(c, d); });
    }
};

// The one state event comes from the session restore finishing with nobody signed in. There is no
// token without a user, so the token count stays at 0.
TEST_F(AuthTest, StartsReadyWithNoUserAndOneStateEvent) {
    EXPECT_TRUE(auth().IsReady());
    EXPECT_FALSE(auth().CurrentUser());
    EXPECT_EQ(stateEvents, 1);
    EXPECT_EQ(tokenEvents, 0);
}

// Follows the state count through a whole session: 1 when ready, 2 after the account is made, 3
// after the sign-out, still 3 after a wrong password and 4 after the right one.
TEST_F(AuthTest, CreateSignsInAndSignInChecksThePassword) {
    auto created = Create();
    ASSERT_TRUE(created.succeeded) << created.error;
    ASSERT_TRUE(auth().CurrentUser());
    const std::string uid = auth().CurrentUser()->uid;
    EXPECT_EQ(uid, created.user->uid);
    EXPECT_EQ(uid.size(), 28u);
    EXPECT_EQ(auth().CurrentUser()->email, kEmail);
    EXPECT_TRUE(auth().CurrentUser()->HasProvider(kPasswordProviderId));
    EXPECT_EQ(stateEvents, 2);
    EXPECT_EQ(tokenEvents, 1);

    auth().SignOut();
    EXPECT_FALSE(auth().CurrentUser());
    EXPECT_EQ(stateEvents, 3);

    // A refused sign-in has to leave things as they were: no user and no further event.
    auto wrong = SignIn(auth(), kEmail, kPassword + "x");
    EXPECT_FALSE(wrong.succeeded);
    EXPECT_EQ(wrong.code, AuthError::WrongPassword);
    EXPECT_FALSE(auth().CurrentUser());
    EXPECT_EQ(stateEvents, 3);

    auto right = SignIn(auth(), "  DEVICE-7F3A@accounts.panterra.INVALID ", kPassword);  // however the address is typed
    ASSERT_TRUE(right.succeeded) << right.error;
    // The uid proves that spaces and letter case in the typed address led back to the first
    // account and did not create or pick another.
    EXPECT_EQ(auth().CurrentUser()->uid, uid);
    EXPECT_EQ(stateEvents, 4);
}

// The account made first stays in place for the whole test, so its address is already taken when
// the table is run.
TEST_F(AuthTest, RefusedAccountsAndSignIns) {
    ASSERT_TRUE(Create().succeeded);
    struct Case {
        std::string email, password;
        AuthError code;
    };
    // Each row breaks one rule. The first uses a different password to show that the address alone
    // makes it a duplicate; the address rows have no '@' and two of them; the weak password has
    // five characters.
    for (const auto& c :
         {Case{kEmail, "another-password", AuthError::EmailAlreadyInUse},
          Case{"no-at-sign", kPassword, AuthError::InvalidEmail}, Case{"a@b@c", kPassword, AuthError::InvalidEmail},
          Case{"new@example.com", "12345", AuthError::WeakPassword}}) {
        auto r = Create(c.email, c.password);
        EXPECT_FALSE(r.succeeded) << c.email;
        EXPECT_EQ(r.code, c.code) << c.email << ": " << r.error;
    }
    // An unknown address has its own code, apart from the WrongPassword that a known address gets.
    EXPECT_EQ(SignIn(auth(), "nobody@example.com", kPassword).code, AuthError::UserNotFound);
}

// Linking adds a second way into the same account: the uid stays, the provider list grows from one
// to two, and unlinking takes the entry away again.
TEST_F(AuthTest, LinkAndUnlinkFacebook) {
    ASSERT_TRUE(Create().succeeded);
    const std::string uid = auth().CurrentUser()->uid;
    int eventsBefore = stateEvents;

    auto linked = Link(Credential::Facebook(FacebookToken("fb-100")));
    ASSERT_TRUE(linked.succeeded) << linked.error;
    auto user = auth().CurrentUser();
    EXPECT_EQ(user->uid, uid);
    // Must be an ASSERT, since the next line indexes the list. The password provider comes first
    // and the newly linked one is appended at index 1.
    ASSERT_EQ(user->providerData.size(), 2u);
    const auto& fb = user->providerData[1];
    EXPECT_NE(fb.providerId.find("facebook"), std::string::npos);
    EXPECT_EQ(fb.uid, "fb-100");
    EXPECT_EQ(fb.email, "cook@example.com");
    EXPECT_EQ(user->displayName, "Cook");  // the profile fills what the account lacked
    EXPECT_EQ(stateEvents, eventsBefore);  // a link is no sign-in

    // An account holds at most one Facebook identity, so the same one and a different one are
    // refused alike. The malformed token gets InvalidCredential even with Facebook linked, so the
    // token is judged before the existing link.
    EXPECT_EQ(Link(Credential::Facebook(FacebookToken("fb-100"))).code, AuthError::ProviderAlreadyLinked);
    EXPECT_EQ(Link(Credential::Facebook(FacebookToken("fb-other"))).code, AuthError::ProviderAlreadyLinked);
    EXPECT_EQ(Link(Credential::Facebook("not a token")).code, AuthError::InvalidCredential);

    auto unlinked = AwaitAuth([&](IAuth::Done d) { auth().UnlinkProvider(kFacebookProviderId, d); });
    ASSERT_TRUE(unlinked.succeeded) << unlinked.error;
    EXPECT_FALSE(auth().CurrentUser()->HasProvider(kFacebookProviderId));
    // Asking a second time shows that the first unlink took effect, and that a provider which is
    // gone is an error and no silent success.
    auto again = AwaitAuth([&](IAuth::Done d) { auth().UnlinkProvider(kFacebookProviderId, d); });
    EXPECT_EQ(again.code, AuthError::NoSuchProvider);
}

// Two installs share one cloud folder here, and the fixture's world steps both, so the same
// waiting helpers serve either backend.
TEST_F(AuthTest, AnIdentityOfAnotherAccountCannotBeLinkedButSignsInThere) {
    // The first install links Facebook to its device account.
    ASSERT_TRUE(Create().succeeded);
    const std::string firstUid = auth().CurrentUser()->uid;
    ASSERT_TRUE(Link(Credential::Facebook(FacebookToken("fb-100"))).succeeded);

    // A second install with its own device account meets the same Facebook identity.
    auto other = SecondInstall();
    // A reference into the second backend, good only as long as other is alive.
    auto& auth2 = other->LocalAuthService();
    AwaitReady(auth2);
    ASSERT_TRUE(AwaitAuth([&](IAuth::Done d) {
                    auth2.CreateUserWithEmailAndPassword("device-second@accounts.panterra.invalid", kPassword, d);
                }).succeeded);
    auto link =
        AwaitAuth([&](IAuth::Done d) { auth2.LinkWithCredential(Credential::Facebook(FacebookToken("fb-100")), d); });
    // The second account has no Facebook link of its own, so the code is not
    // ProviderAlreadyLinked: the identity is refused because the first account holds it.
    EXPECT_FALSE(link.succeeded);
    EXPECT_EQ(link.code, AuthError::CredentialAlreadyInUse);
    auto signedIn =
        AwaitAuth([&](IAuth::Done d) { auth2.SignInWithCredential(Credential::Facebook(FacebookToken("fb-100")), d); });
    ASSERT_TRUE(signedIn.succeeded);
    // Signing in, unlike linking, moves the install over to the account that owns the identity,
    // with no sign-out in between.
    EXPECT_EQ(auth2.CurrentUser()->uid, firstUid);

    // A Facebook identity seen for the first time makes its own account.
    auto fresh =
        AwaitAuth([&](IAuth::Done d) { auth2.SignInWithCredential(Credential::Facebook(FacebookToken("fb-new")), d); });
    ASSERT_TRUE(fresh.succeeded);
    EXPECT_NE(fresh.user->uid, firstUid);
    EXPECT_TRUE(fresh.user->HasProvider(kFacebookProviderId));
}

// Accounts live in the shared cloud folder, while the record of who is signed in belongs to one
// install folder.
TEST_F(AuthTest, AccountsAreSharedThroughTheCloudAndSessionsStayWithTheInstall) {
    ASSERT_TRUE(Create().succeeded);
    const std::string uid = auth().CurrentUser()->uid;

    auto other = SecondInstall();
    AwaitReady(other->LocalAuthService());
    EXPECT_FALSE(other->Auth().CurrentUser());  // its own session: nobody signed in there yet
    auto r = SignIn(other->LocalAuthService(), kEmail, kPassword);
    ASSERT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.user->uid, uid);

    // A restart of the first install finds its user signed in, with one state event once ready.
    backend.reset();
    // The old backend is reset first, because a plain assignment would build the new one while the
    // old still had the same install folder open. From here auth() is the new service, which the
    // fixture's counters are not subscribed to, hence a local counter.
    backend = std::make_unique<LocalBackend>(settings);
    int events = 0;
    auth().StateChanged().Subscribe([&](IAuth&) { ++events; });
    // The session is restored while frames run. Until IsReady is true, an empty CurrentUser does
    // not mean that nobody is signed in.
    EXPECT_FALSE(auth().IsReady());
    EXPECT_FALSE(auth().CurrentUser());
    AwaitReady(auth());
    ASSERT_TRUE(auth().CurrentUser());
    EXPECT_EQ(auth().CurrentUser()->uid, uid);
    EXPECT_EQ(events, 1);

    // A sign-out has to outlast the process as well: the next start must not bring the user back.
    auth().SignOut();
    backend.reset();
    backend = std::make_unique<LocalBackend>(settings);
    AwaitReady(auth());
    EXPECT_FALSE(auth().CurrentUser());
}

// Makes two accounts with one password and a failed sign-in, then looks for the password in the
// stored rows, in the raw files and in the log.
TEST_F(AuthTest, PasswordsAreKeptOnlyAsSaltedHashesAndNeverLogged) {
    ASSERT_TRUE(Create().succeeded);
    ASSERT_TRUE(Create("second@example.com", kPassword).succeeded);  // same password, other account
    // The wrong password contains the right one, so a log line quoting the failed attempt would be
    // caught by the same search.
    ASSERT_TRUE(SignIn(auth(), kEmail, kPassword + "wrong").code == AuthError::WrongPassword);
    backend.reset();  // every write on disk, the worker stopped

    Engine::Db::Database db(settings.DatabaseFile());
    auto st =
        db.Prepare("SELECT password_hash, password_salt, password_iterations FROM auth_users ORDER BY login_email");
    std::vector<Engine::Db::Blob> hashes, salts;
    while (st.Step()) {
        hashes.push_back(st.ColumnBlob(0));
        salts.push_back(st.ColumnBlob(1));
        // The iteration count is stored with each row, beside the hash it was used for.
        EXPECT_EQ(st.ColumnInt64(2), settings.passwordIterations);
    }
    // Guards the indexing below, which needs both rows.
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[0].size(), PasswordHash::kHashBytes);
    EXPECT_NE(salts[0], salts[1]);
    EXPECT_NE(hashes[0], hashes[1]);  // the salt makes equal passwords look different
    db.Close();

    // Walks the whole data folder, so the cloud, the install folder and whatever the database
    // leaves beside its file are all covered.
    for (const auto& file : std::filesystem::recursive_directory_iterator(world.dataDir())) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(kPassword), std::string::npos) << "password in clear in " << file.path();
    }
    for (const auto& rec : Engine::LogSink::Records())
        EXPECT_EQ(rec.message.find(kPassword), std::string::npos) << rec.message;
}

// Controls stay in force until cleared, so each part clears the last one's before setting its own.
TEST_F(AuthTest, ControlsFailDelayOrLoseAuthRequests) {
    auth().Controls().Fail("backend refused");
    auto r = Create();
    EXPECT_FALSE(r.succeeded);
    // The text given to Fail reaches the caller unchanged as the error.
    EXPECT_EQ(r.error, "backend refused");
    EXPECT_FALSE(auth().CurrentUser());

    auth().Controls().Clear();
    auth().Controls().SetOffline();
    EXPECT_EQ(Create().code, AuthError::Network);

    auth().Controls().Clear();
    auth().Controls().NeverAnswer();
    bool answered = false;
    auth().CreateUserWithEmailAndPassword(kEmail, kPassword, [&](const AuthResult&) { answered = true; });
    // Steps two seconds of frames, since silence can only be shown by giving an answer time to
    // arrive.
    world.RunFor(2);
    EXPECT_FALSE(answered);

    auth().Controls().Clear();
    EXPECT_TRUE(Create().succeeded);  // the lost request created nothing
    // The new account has only its password, so this is refused for want of a link. It also shows
    // that requests other than account creation are answered again.
    EXPECT_EQ(AwaitAuth([&](IAuth::Done d) { auth().UnlinkProvider("facebook.com", d); }).code,
              AuthError::NoSuchProvider);
}

// Without a user these requests still call back, with a failure, so a caller waiting for an answer
// is not left hanging.
TEST_F(AuthTest, NoSignedInUserForLinkUnlinkAndToken) {
    EXPECT_EQ(Link(Credential::Facebook(FacebookToken("fb-1"))).code, AuthError::NoSignedInUser);
    auto token = Await<TokenResult>([&](auto cb) { auth().GetIdToken(false, cb); });
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->succeeded);
    ASSERT_TRUE(Create().succeeded);
    token = Await<TokenResult>([&](auto cb) { auth().GetIdToken(false, cb); });
    ASSERT_TRUE(token && token->succeeded);
    // Taken after the unforced request, so the difference counts the forced refresh alone. Passing
    // true must give a new token text and fire exactly one token event.
    int before = tokenEvents;
    auto refreshed = Await<TokenResult>([&](auto cb) { auth().GetIdToken(true, cb); });
    EXPECT_NE(refreshed->token, token->token);
    EXPECT_EQ(tokenEvents, before + 1);
}

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    auto h = PasswordHash::Make("secret-one", 1000);
    EXPECT_TRUE(h.Verify("secret-one"));
    // A password is compared as typed: the trailing space makes it another password, whereas
    // spaces around an email address are dropped.
    EXPECT_FALSE(h.Verify("secret-one "));
    EXPECT_FALSE(h.Verify(""));
    EXPECT_EQ(h.salt.size(), PasswordHash::kSaltBytes);
    auto tampered = h;
    // Flips the lowest bit of the first byte, so a hash that is off by a single bit must fail.
    tampered.hash[0] ^= 1;
    EXPECT_FALSE(tampered.Verify("secret-one"));
    // A hash that was never made refuses the empty password too, so an empty record cannot be
    // matched by typing nothing.
    EXPECT_EQ(PasswordHash{}.Verify(""), false);
}

// Encode and Decode must agree on the fields, and text that is no such token yields an empty
// result. Several of the bad samples start like the real thing, so the opening characters alone
// are not enough.
TEST(LocalFacebookToken, RoundTripsAndRefusesOthers) {
    auto t = LocalFacebookToken::Encode({"42", "a@b.c", "Ann", "u"});
    auto id = LocalFacebookToken::Decode(t);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->uid, "42");
    EXPECT_EQ(id->email, "a@b.c");
    for (const char* bad : {"", "lfb1.", "lfb1.zz", "lfb1.7b7d", "EAAB-real-looking-token"})
        EXPECT_FALSE(LocalFacebookToken::Decode(bad)) << bad;
}

}  // namespace
}  // namespace BackendTesting
