#pragma once
// The executable's frame loop. Headless runs frames of a fixed 1/60 s back to back. Fixed-step runs the
// same nominal frame for each drawn frame, as fast as the window draws them (a window test's frames cost
// what their drawing costs, never a wait for the wall clock). Real-time steps by the wall clock, paced to
// the target frame rate. Headless and fixed-step wait for running worker tasks (a level's data) before
// each frame, so every frame number of a run is the same however busy the machine is.
#include <functional>

namespace Engine {

class World;

enum class FrameMode { Headless, FixedStep, RealTime };

struct FrameDriverSettings {
    FrameMode mode = FrameMode::Headless;
    long frames = -1;  // -1: until a quit is requested
    float fixedFrame = 1.0f / 60;
};

namespace FrameDriver {
// Runs frames until the count is reached or a quit is requested; `beforeFrame` runs ahead of each frame
// with its index from 0. Returns how many frames ran.
long Run(World& world, const FrameDriverSettings& settings, const std::function<void(long frame)>& beforeFrame = {});
}  // namespace FrameDriver

}  // namespace Engine
