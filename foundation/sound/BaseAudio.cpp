/*
 * Multiplies three factors into the source volume and moves one of them, the fade factor, in a
 * cancellable task. A new fade cancels the running one first, so two never write the factor
 * together.
 */
#include "foundation/sound/BaseAudio.h"

#include "engine/base/Math.h"
#include "engine/core/Time.h"

namespace VeloraModule::Sound {

void BaseAudio::ChangeVolume() {
    if (Engine::AudioSource* s = _source.Get()) s->volume = _volumeInstance * _fadeVolume * _volume;
}

void BaseAudio::FadeIn(float fadeTime, float waitTime) {
    DisposeFade();
    _fadeDispose = Engine::Run(FadeRoutine(true, fadeTime, waitTime), this);
}

void BaseAudio::FadeOut(float fadeTime, float waitTime) {
    DisposeFade();
    _fadeDispose = Engine::Run(FadeRoutine(false, fadeTime, waitTime), this);
}

void BaseAudio::DisposeFade() {
    _fadeDispose.Cancel();
    _fadeDispose = {};
}

void BaseAudio::Dispose() {
    _playDispose.Cancel();
    _playDispose = {};
}

Engine::Task<> BaseAudio::FadeRoutine(bool fadeIn, float fadeTime, float waitTime) {
    if (fadeIn) _fadeVolume = 0;
    for (float waited = 0; waited + kTimeSlack < waitTime;) {
        co_await Engine::NextFrame();
        waited += Engine::Time::deltaTime;
    }
    // The first step comes in the frame in which the wait ends.
    for (float count = 0; count + kTimeSlack < fadeTime;) {
        count += Engine::Time::deltaTime;
        // With a fade time of 1 s and frames of 0.4 s, k runs 0.4, 0.8 and then 1, where the clamp
        // cuts off 1.2.
        float k = Engine::Mathf::Clamp01(count / fadeTime);
        _fadeVolume = fadeIn ? k : 1 - k;
        ChangeVolume();
        co_await Engine::NextFrame();
    }
    _fadeVolume = fadeIn ? 1.0f : 0.0f;
    ChangeVolume();
    // Cleared before Stop, because a voice's Stop may cancel the fade, which is the very task
    // running here.
    _fadeDispose = {};
    if (!fadeIn) Stop();
}

}  // namespace VeloraModule::Sound
