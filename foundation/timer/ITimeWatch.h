/*
 * The interface of a stopwatch, whose time can be polled or followed as a stream of values.
 */
#pragma once
#include "engine/rx/Observable.h"

namespace VeloraModule {

// A stopwatch.
class ITimeWatch {
public:
    virtual ~ITimeWatch() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual float Time() const = 0;
    virtual Engine::Observable<float> TimeAsObservable() const = 0;
};

}  // namespace VeloraModule
