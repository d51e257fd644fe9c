#pragma once
// Links the player's account with the social login. Until the social stand-in arrives every link fails:
// the data lock goes, the failure notice shows (its OK releases the popup stack) and onConnectFinish is not
// called.
#include <functional>

#include "data/userdata/UserDataResolveResponse.h"
#include "engine/core/GameObject.h"

class FacebookManager : public Engine::Component {
public:
    using Finish = std::function<void(ResolveDataResult)>;

    bool isReloadSceneMenuImmediately = false;

    void Awake() override;
    void OnDestroy() override;

    void LinkDataByFacebook(Finish onConnectFinish, bool isReloadSceneMenuImmediately);
};
