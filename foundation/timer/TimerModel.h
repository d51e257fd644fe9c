#pragma once

namespace VeloraModule::Timer {

class TimerModel {
public:
    float finishTime = 0;  // seconds
};

}  // namespace VeloraModule::Timer
