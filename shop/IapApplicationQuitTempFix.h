#pragma once
#include "engine/core/GameObject.h"

// Kept for the scenes that carry it; it has no behaviour.
class IapApplicationQuitTempFix : public Engine::Component {
public:
    static inline Engine::Ref<IapApplicationQuitTempFix> instance;
};
