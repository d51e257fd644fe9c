#pragma once
#include "engine/core/GameObject.h"

namespace Engine {

// The ears of the scene: sounds are heard relative to it.
class AudioListener : public Component {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

}  // namespace Engine
