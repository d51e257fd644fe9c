#pragma once
// Test controls of the local service stand-ins: how the next calls answer.
#include <functional>
#include <string>

namespace Platform {

enum class Answer { Succeed, Fail, Delay, NeverAnswer, Offline };

struct ServiceControl {
    Answer mode = Answer::Succeed;
    int delayFrames = 0;                   // Delay: answer after this many frames
    std::string error = "simulated failure";
    bool failing() const { return mode == Answer::Fail || mode == Answer::Offline; }
};

// Runs `answer` on the main loop as the control says: at the next drain of the main-thread queue, after
// `delayFrames` frames, or never. `answer` receives whether the call should fail.
void Deliver(const ServiceControl& control, std::function<void(bool fail)> answer);

}  // namespace Platform
