#pragma once

namespace Engine {

// Frame time, as the frame loop gives it. deltaTime is the frame time scaled by timeScale.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float time = 0;  // scaled seconds since the world began
    static inline float unscaledTime = 0;
    static inline int frameCount = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // Before the first frame the frame time reads one fixed step (1/60 s, the step of the test world and of
    // the headless game), so code that runs at load time never divides by a zero frame.
    static constexpr float kDefaultStep = 1.0f / 60;
    static void Reset() {
        deltaTime = unscaledDeltaTime = kDefaultStep;
        timeScale = 1;
        time = unscaledTime = 0;
        frameCount = 0;
    }
};

}  // namespace Engine
