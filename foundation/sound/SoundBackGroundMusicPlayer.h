#pragma once
// The one music voice: plays, loops, pauses, resumes and fades the background music.
#include "foundation/sound/BaseAudio.h"

namespace VeloraModule::Sound {

class SoundManager;

class SoundBackGroundMusicPlayer : public BaseAudio {
public:
    float Length() const;
    bool IsActive() const { return !EqualCurrentState(ESoundPlayState::Stop); }
    bool IsPlaying() const { return EqualCurrentState(ESoundPlayState::Playing); }
    ESoundPlayState PreviousState() const { return _previousState; }

    void Init(float volumeBgm);
    void Play();
    void Stop() override;
    void Pause(bool forcePause);
    // A paused track starts again from its beginning; otherwise the service starts a random track.
    void Resume(SoundManager& soundManager);

private:
    Engine::Task<> MusicRoutine();
    ESoundPlayState _previousState = ESoundPlayState::Stop;
};

}  // namespace VeloraModule::Sound
