#pragma once
#include "engine/core/GameObject.h"

namespace Engine {

// The ears of the scene: spatial sounds are heard relative to the active listener. `volume` scales every
// sound; `pause` holds every source where it is.
class AudioListener : public Component {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;

    // The listener most recently enabled that is still active, or nullptr.
    static AudioListener* active();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
