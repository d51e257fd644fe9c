#pragma once
// Posts from any thread, drained on the main loop once per frame (before tasks and routines resume).
#include <functional>

namespace Engine::MainThread {

void Post(std::function<void()> fn);
// Runs what was posted before this call; posts made while draining wait for the next frame.
void Drain();
bool IsMainThread();
void BindToCurrentThread();
std::size_t Pending();

}  // namespace Engine::MainThread
