#pragma once

namespace Engine {

// Frame time, as the frame loop gives it. deltaTime is the frame time scaled by timeScale.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float time = 0;            // scaled seconds since the world began
    static inline float unscaledTime = 0;
    static inline int frameCount = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static void Reset() { deltaTime = unscaledDeltaTime = 0; timeScale = 1; time = unscaledTime = 0; frameCount = 0; }
};

}  // namespace Engine
