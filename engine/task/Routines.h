#pragma once
// Frame routines: tasks that belong to an active component. A routine stops when it is stopped by its
// handle or with all of its component's routines, when its component's object leaves the active
// hierarchy, and when the component or its object is destroyed. Tagged routines can be paused, resumed
// and killed by tag; while paused nothing in them resumes and their waits for seconds do not advance.
//
//   Engine::Routines::Run(SpawnCustomer(), "spawn_customer", this);
#include <string_view>

#include "engine/task/Task.h"

namespace Engine::Routines {

// Starts at once and runs up to its first wait. On an inactive (or destroyed) object nothing starts and
// an error is logged; the handle is then empty.
TaskHandle Run(Task<> routine, Component* owner);
TaskHandle Run(Task<> routine, std::string_view tag, Component* owner);

void Stop(const TaskHandle& routine);
void StopAll(const Component* owner);

// Only routines running at the call are affected; a routine started later under the tag is not paused.
void PauseByTag(std::string_view tag);
void ResumeByTag(std::string_view tag);
void KillByTag(std::string_view tag);
int CountByTag(std::string_view tag);

}  // namespace Engine::Routines
