#pragma once
// The player's avatar marker on the road map. The road places it and plays its jump; the picture it shows
// (a built-in avatar or the player's own) comes with the avatar choice.
#include "engine/core/GameObject.h"

class AnimationGraphicController;

class AvatarSaga : public Engine::Component {
public:
    Engine::Ref<AnimationGraphicController> avt;  // the avatar's skeletal animation
    ENGINE_FIELDS(AvatarSaga, avt)

    // Refreshes the picture; the road calls it before every placement.
    virtual void Initialize();
    // Shows the chosen built-in avatar or the player's own picture.
    virtual void UpdateAvatar();

    int initializeCount = 0;  // how often the picture was refreshed
};
