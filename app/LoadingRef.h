#pragma once
// The flag the loading screen shares with the special offers: raised when the offer opened by itself, so it
// opens by itself once, and again only after the world map cleared it. Registered when it wakes and kept
// across scene changes, like the loader.
#include "engine/core/GameObject.h"

class LoadingRef : public Engine::Component {
public:
    bool IsShowOffer = false;

    // Clears the flag and registers (a later one replaces it).
    void Awake() override;
    void OnDestroy() override;
};
