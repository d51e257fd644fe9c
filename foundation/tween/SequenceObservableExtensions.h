#pragma once
// A tween sequence as a cold stream: each subscription plays the sequence and receives it once, then the
// end, when it completes; ending the subscription kills the sequence without completing it. A subscription
// replaces the sequence's completion callback, so of two subscribers only the later one hears the end.
#include "engine/rx/Observable.h"
#include "engine/tween/Sequence.h"

class SequenceObservableExtensions {
public:
    static Engine::Observable<Engine::SequenceRef> PlayAsObservable(Engine::SequenceRef sequence);
};
