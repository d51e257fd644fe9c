#pragma once
// One effect voice: plays its clip once or several times in a row, then goes back to the pool.
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "foundation/sound/BaseAudio.h"

namespace VeloraModule::Sound {

class SoundEffectPlayer : public BaseAudio {
public:
    int LoopCount = 0;  // passes still to play, the current one included

    // 0 while stopped or waiting out the delay, else the play position over the clip's length.
    float Length() const;
    bool IsActive() const { return !EqualCurrentState(ESoundPlayState::Stop); }
    bool IsPlaying() const {
        return EqualCurrentState(ESoundPlayState::Playing) || EqualCurrentState(ESoundPlayState::Await);
    }

    void Init(float volumeSe);
    void ResetPlayer();
    // Starts the voice (active, Await) and gives the signal that runs the play routine when subscribed and
    // fires once when it ends. Disposing the subscription ends the routine.
    Engine::Observable<Engine::Unit> Play(std::function<bool()> conditionStop);
    void Stop() override;
    void PlayEnd();
    void OnDisable() override;

private:
    Engine::Task<> PlayRoutine(std::function<bool()> conditionStop);
};

}  // namespace VeloraModule::Sound
