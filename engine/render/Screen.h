#pragma once

namespace Engine {

// The display in pixels (a phone held upright by default).
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 440;
    static void Reset() {
        width = 1080;
        height = 1920;
        dpi = 440;
    }
};

}  // namespace Engine
