#pragma once
// The special-offer scheduler on the road-map menu, registered under its own type while it lives. Until the
// offer catalogue comes, both entry points only run their continuation, so callers that wait on an offer
// turn (the tutorial director, the menu's start) go on at once.
#include <functional>

#include "engine/core/GameObject.h"

class SpecialOfferController : public Engine::Component {
public:
    // The menu's start: picks or keeps the current offer, then runs `continuation`.
    void Initialized(std::function<void()> continuation);
    // An offer turn on coming back from a level, then `continuation`.
    void ShowOffer(std::function<void()> continuation);
    // An offer turn of the shop's close pacing; runs `callback` (none: nothing) when its offer is done.
    virtual void DisplayOfferPopup(std::function<void()> callback);

    void Awake() override;
    void OnDestroy() override;
    ENGINE_FIELDS(SpecialOfferController)
};
