/*
 * Drives the music with one coroutine that waits out the delay, starts the source and counts frame
 * time up to the clip's length. The end of a track therefore comes from this count and not from
 * the source. Play starts the coroutine, while Pause and Stop cancel it; fades run beside it as a
 * task of their own.
 */
#include "foundation/sound/SoundBackGroundMusicPlayer.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "foundation/sound/SoundManager.h"

namespace VeloraModule::Sound {

// A fraction of the clip, not seconds: 30 s into a 120 s clip gives 0.25.
float SoundBackGroundMusicPlayer::Length() const {
    if (EqualCurrentState(ESoundPlayState::Stop) || EqualCurrentState(ESoundPlayState::Await)) return 0;
    Engine::AudioSource* s = Source();
    if (!s || !s->clip.IsValid() || s->clip.length <= 0) return 0;
    return Engine::Mathf::Clamp01(s->time() / s->clip.length);
}

void SoundBackGroundMusicPlayer::Init(float volumeBgm) {
    ChangeCurrentState(ESoundPlayState::Stop);
    _fadeVolume = 0;
    _source = GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* s = Source()) {
        s->playOnAwake = false;
        // Looping is done by MusicRoutine, which restarts the clip itself.
        s->loop = false;
        s->spatialBlend = 0;
        s->volume = 0;
    }
    _volumeInstance = volumeBgm;
}

void SoundBackGroundMusicPlayer::Play() {
    // Both old tasks go first, so two routines never drive the one source.
    Dispose();
    DisposeFade();
    _playDispose = Engine::Run(MusicRoutine(), this);
}

void SoundBackGroundMusicPlayer::Stop() {
    Dispose();
    if (Engine::AudioSource* s = Source()) s->Stop();
    DisposeFade();
}

void SoundBackGroundMusicPlayer::Pause(bool forcePause) {
    if (!EqualCurrentState(ESoundPlayState::Playing) && !EqualCurrentState(ESoundPlayState::Await)) return;
    _previousState = _currentState;
    ChangeCurrentState(ESoundPlayState::Pause);
    // Left running, the play task would go on counting and could end or restart the track during
    // the pause.
    Dispose();
    if (_fadeOutTime > 0 && !forcePause) {
        // The fade ends in Stop, which halts the source but leaves the state at Pause, so Resume
        // still sees a paused track.
        FadeOut(_fadeOutTime, _waitTimeFadeOut);
    } else if (Engine::AudioSource* s = Source()) {
        s->Pause();
    }
}

void SoundBackGroundMusicPlayer::Resume(SoundManager& soundManager) {
    if (EqualCurrentState(ESoundPlayState::Pause)) {
        ChangeCurrentState(_previousState);
        // Play starts from the stored clip and settings, so the delay is waited out again.
        Play();
        return;
    }
    soundManager.PlayBackgroundMusic(
        soundManager.RandomBgm(0, static_cast<int>(soundManager.soundAssetInScene.BackGroundMusics().size()),
                               SoundPlayerData::CurrentCountry()),
        soundManager.VolumeBgm(), 0, true, 0.5f, 0, nullptr, nullptr);
}

Engine::Task<> SoundBackGroundMusicPlayer::MusicRoutine() {
    ChangeCurrentState(ESoundPlayState::Stop);
    _waitTime = 0;
    while (_waitTime + kTimeSlack < _delay) {
        _waitTime += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    ChangeCurrentState(ESoundPlayState::Playing);
    Engine::AudioSource* s = Source();
    if (s) s->clip = _clip;
    Call(_onStart);
    if (s) s->SetTime(0);
    ChangeVolume();
    if (_fadeInTime > 0) {
        // The fade writes no volume until its own wait is over, so the source is silenced here
        // first.
        if (s) s->volume = 0;
        FadeIn(_fadeInTime, _waitTimeFadeIn);
    }
    if (s) s->Play();
    const float length = _clip.length;
    if (!_isLoop) {
        for (float count = 0; count + kTimeSlack < length;) {
            count += Engine::Time::deltaTime;
            co_await Engine::NextFrame();
        }
        ChangeCurrentState(ESoundPlayState::Stop);
        // State and handle are settled before the callback, so a callback that starts another
        // track does not have its new handle wiped.
        _playDispose = {};
        Call(_onCompleted);
        co_return;
    }
    for (;;) {
        // The source is fetched again on each pass, as it may have gone during the frames waited.
        // The first pass repeats the start made above.
        if (s = Source(); s) {
            s->clip = _clip;
            s->SetTime(0);
            s->Play();
        }
        // At least a frame per pass, so a clip without length cannot hold the frame.
        float count = 0;
        do {
            count += Engine::Time::deltaTime;
            co_await Engine::NextFrame();
        } while (count + kTimeSlack < length);
    }
}

}  // namespace VeloraModule::Sound

ENGINE_COMPONENT(VeloraModule::Sound::SoundBackGroundMusicPlayer)
