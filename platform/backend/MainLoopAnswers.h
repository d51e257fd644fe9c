#pragma once
// Answers of the stand-ins that have no worker of their own (remote configuration, attribution): they
// reach the main loop the frame after the request at the earliest, as their test controls say.
#include <functional>
#include <string>

#include "platform/backend/ResponseControls.h"

namespace Platform::Backend {

// `answer` gets nullptr on success, else the error text; it never runs inside this call, and never at all
// when the controls say "never answer".
void AnswerOnMainLoop(const ResponseControls& controls, std::function<void(const std::string* error)> answer);

}  // namespace Platform::Backend
