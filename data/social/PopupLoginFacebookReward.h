#pragma once
// The reward for linking a Facebook account, with the button that starts the link. onConnectFinish hears the resolve
// result of a completed link; fail runs when it fails.
#include <functional>

#include "data/userdata/UserDataResolveResponse.h"
#include "foundation/popup/PopupBase.h"

class PopupLoginFacebookReward : public PopupBase {
public:
    using Finish = std::function<void(ResolveDataResult)>;

    // What the last initialisation gave it.
    Finish onConnectFinish;
    bool isReloadSceneMenuImmediately = false;
    bool isShowAskLife = false;
    Action fail;

    virtual void Initialize(Finish onConnectFinish, bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail);
};
