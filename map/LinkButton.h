#pragma once
// A menu button that opens its link (set in the scene) with the platform's link opener.
#include <string>

#include "engine/core/GameObject.h"

class LinkButton : public Engine::Component {
public:
    std::string url;
    ENGINE_FIELDS(LinkButton, url)

    // Adds Click to its own object's Button, when it has one.
    void Awake() override;
    void Click();
};
