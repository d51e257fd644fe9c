#pragma once
// A button left in a template for trying things out: it hides its own object as soon as it is made.
#include "engine/core/GameObject.h"

class TestButton : public Engine::Component {
public:
    void Awake() override;
};
