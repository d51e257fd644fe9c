#pragma once
// The social SDK as the game calls it: an initialisation with its init-complete and hide handlers, the
// app activation, a login with read permissions, the current access token, its refresh, Graph GET
// requests and the log-out. Every callback runs on the main loop, never inside the call that asked for it.
// The process-wide instance is the local stand-in (LocalFacebook) unless a test installs another; the
// engine's static reset drops it, so every test world starts with a fresh one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JsonBox.h"

namespace Engine {
class Texture2D;
}

namespace Platform::Social {

struct AccessToken {
    std::string UserId;
    std::string TokenString;  // a secret: never logged
};

struct LoginResult {
    std::string Error;  // empty unless the login failed
    bool Cancelled = false;
    std::optional<AccessToken> Token;  // set when the login succeeded
};

struct GraphResult {
    std::string Error;  // empty unless the request failed
    bool Cancelled = false;
    Engine::JsonBox ResultDictionary;            // the answer's fields (an object) when neither failed nor cancelled
    std::shared_ptr<Engine::Texture2D> Texture;  // picture requests only
};

enum class HttpMethod { GET, POST };

class IFacebookSdk {
public:
    virtual ~IFacebookSdk() = default;
    using InitDone = std::function<void()>;
    using HideHandler = std::function<void(bool isGameShown)>;

    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // The init-complete handler runs once the SDK is ready (a login kept from an earlier run is back by
    // then); the hide handler whenever the SDK covers the game (false) or gives it back (true).
    virtual void Init(InitDone onInitComplete, HideHandler onHide) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> callback) = 0;
    // None while logged out.
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    virtual void RefreshCurrentAccessToken(std::function<void(const LoginResult&)> callback = {}) = 0;
    virtual void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback) = 0;
    // IsLoggedIn turns false once the SDK has forgotten the login (a later frame).
    virtual void LogOut() = 0;
};

IFacebookSdk& Instance();
void Install(std::unique_ptr<IFacebookSdk> sdk);
void ResetInstance();

}  // namespace Platform::Social
