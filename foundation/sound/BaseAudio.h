/*
 * Holds what a voice needs to play and leaves the playing to the derived classes. The setters only
 * store: a new volume reaches the AudioSource when ChangeVolume next runs, and the delay, loop
 * flag, fade times and callbacks are read by the play routines as they go. Playback and fade have
 * separate task handles, so one can be cancelled while the other runs on. A derived class finds
 * its AudioSource in Init, which has to come before any play.
 */
#pragma once
// What the two voices share: state, volumes, timings, callbacks, the clip, and the per-frame fades. Each
// voice drives its playback with its own routines on frame time; there is no other timer.
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace VeloraModule::Sound {

// Await is the time between a play call and the end of its delay in the effect voice; the music
// voice stays at Stop during its delay.
ENGINE_ENUM(ESoundPlayState, int, (Stop, 0), (Playing, 1), (Pause, 2), (Await, 3))

class BaseAudio : public Engine::Component {
public:
    // Editor values of the voice objects (0 unless set there).
    ENGINE_FIELDS(BaseAudio, _waitTimeFadeIn, _waitTimeFadeOut)

    // source volume = settings volume × fade factor × volume of this play
    virtual void ChangeVolume();
    // Virtual so that FadeRoutine can end a finished fade-out in the way of the voice it runs on.
    virtual void Stop() {}

    // Both fades cover the full range whatever the factor was before: in from 0 to 1, out from 1
    // to 0. waitTime passes before the first step, and a finished fade-out also stops the voice.
    void FadeIn(float fadeTime, float waitTime);
    void FadeOut(float fadeTime, float waitTime);
    void DisposeFade();
    // Cancels the stored play task only; the AudioSource and the state are left as they are.
    void Dispose();
    void ChangeCurrentState(ESoundPlayState state) { _currentState = state; }
    bool EqualCurrentState(ESoundPlayState state) const { return _currentState == state; }

    ESoundPlayState CurrentState() const { return _currentState; }
    void SetCurrentState(ESoundPlayState v) { _currentState = v; }
    Engine::AudioSource* Source() const { return _source.Get(); }
    void SetSource(Engine::AudioSource* v) { _source = v; }
    float Volume() const { return _volume; }
    // Clamped here, so 1.5 is stored as 1. The settings volume and the fade factor are stored as
    // given.
    void SetVolume(float v) { _volume = std::clamp(v, 0.0f, 1.0f); }
    float VolumeInstance() const { return _volumeInstance; }
    void SetVolumeInstance(float v) { _volumeInstance = v; }
    float Delay() const { return _delay; }
    void SetDelay(float v) { _delay = v; }
    bool IsLoop() const { return _isLoop; }
    void SetIsLoop(bool v) { _isLoop = v; }
    float FadeVolume() const { return _fadeVolume; }
    void SetFadeVolume(float v) { _fadeVolume = v; }
    float FadeInTime() const { return _fadeInTime; }
    void SetFadeInTime(float v) { _fadeInTime = v; }
    float FadeOutTime() const { return _fadeOutTime; }
    void SetFadeOutTime(float v) { _fadeOutTime = v; }
    float WaitTimeFadeIn() const { return _waitTimeFadeIn; }
    void SetWaitTimeFadeIn(float v) { _waitTimeFadeIn = v; }
    float WaitTimeFadeOut() const { return _waitTimeFadeOut; }
    void SetWaitTimeFadeOut(float v) { _waitTimeFadeOut = v; }
    const std::function<void()>& OnStartBefore() const { return _onStartBefore; }
    void SetOnStartBefore(std::function<void()> v) { _onStartBefore = std::move(v); }
    const std::function<void()>& OnStart() const { return _onStart; }
    void SetOnStart(std::function<void()> v) { _onStart = std::move(v); }
    const std::function<void()>& OnCompleted() const { return _onCompleted; }
    void SetOnCompleted(std::function<void()> v) { _onCompleted = std::move(v); }
    const std::function<void()>& OnCompletedAfter() const { return _onCompletedAfter; }
    void SetOnCompletedAfter(std::function<void()> v) { _onCompletedAfter = std::move(v); }
    const Engine::AudioClip& Clip() const { return _clip; }
    void SetClip(Engine::AudioClip v) { _clip = std::move(v); }
    const Engine::TaskHandle& FadeDispose() const { return _fadeDispose; }
    const Engine::TaskHandle& PlayDispose() const { return _playDispose; }
    float WaitTime() const { return _waitTime; }
    void SetWaitTime(float v) { _waitTime = v; }

protected:
    // Frame-counting loops compare with this slack, so that n frames of dt add up to n × dt.
    static constexpr float kTimeSlack = 1e-5f;
    // Calling an empty std::function throws, so callbacks that were not set are skipped.
    static void Call(const std::function<void()>& fn) {
        if (fn) fn();
    }
    Engine::Task<> FadeRoutine(bool fadeIn, float fadeTime, float waitTime);

    ESoundPlayState _currentState = ESoundPlayState::Stop;
    Engine::Ref<Engine::AudioSource> _source;
    float _volume = 1;
    float _volumeInstance = 1;
    float _delay = 0;
    bool _isLoop = false;
    float _fadeVolume = 1;
    float _fadeInTime = 0;
    float _fadeOutTime = 0;
    float _waitTimeFadeIn = 0;
    float _waitTimeFadeOut = 0;
    std::function<void()> _onStartBefore, _onStart, _onCompleted, _onCompletedAfter;
    Engine::AudioClip _clip;
    // FadeRoutine clears this handle itself when it finishes. DisposeFade cancels without a test,
    // so cancelling an empty handle has to stay harmless.
    Engine::TaskHandle _fadeDispose;
    Engine::TaskHandle _playDispose;
    // Elapsed seconds, not a setting: it counts the delay and, in the effect voice, then restarts
    // from 0 to count the clip.
    float _waitTime = 0;
};

}  // namespace VeloraModule::Sound
