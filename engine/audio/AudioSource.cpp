/*
 * Runs the play state of audio sources without any device. Play puts a source on a shared list, a
 * frame system moves the position of those playing, and Stop or the end of the clip takes it off
 * again. Volume is worked out only when asked for, from the source, the global listener volume and
 * the active listener's distance.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
WeakList<AudioSource>& Active() {
    static WeakList<AudioSource> l;
    return l;
}
StaticReset reset{[] { Active().Clear(); }};
void Mix() { AudioSource::Advance(Time::unscaledDeltaTime); }
FrameSystem mixer{FramePhase::Time, 100, &Mix};
}  // namespace

void AudioSource::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    if (clip.IsValid() && clip.length > 0) time_ = std::min(time_, clip.length);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || IsDestroyed()) {
        LogWarning("AudioSource on '" + name() + "': cannot play a disabled audio source");
        return;
    }
    if (!clip.IsValid()) return;
    // A stopped source keeps its position, so SetTime followed by Play starts from there.
    if (state_ != State::Stopped) time_ = 0;
    state_ = State::Playing;
    // A changed count is how the device mixer notices a restart of a source that never stopped in
    // between.
    ++playCount_;
    if (!Active().Contains(this)) Active().Add(this);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0;
    Active().Remove(this);
}

void AudioSource::Pause() {
    // The source stays on the active list; Advance passes over it until UnPause.
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

float AudioSource::EffectiveVolume() const {
    if (state_ != State::Playing || mute) return 0;
    float v = std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume;
    if (spatialBlend > 0)
        if (AudioListener* l = AudioListener::active()) {
            float d = Vector3::Distance(transform().position(), l->transform().position());
            float atten = 1;
            if (d > minDistance) {
                // With distances 1 to 5, a listener 3 away gives 1 - 2/4 = 0.5. The other modes
                // use minDistance / d, here 1/3, which stops falling once d passes maxDistance.
                if (rolloffMode == AudioRolloffMode::Linear)
                    atten = maxDistance > minDistance
                                ? std::clamp(1 - (d - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f)
                                : 0;
                else atten = minDistance / std::min(d, std::max(maxDistance, minDistance));
            }
            // Blends between flat and placed sound: attenuation 0.5 at spatialBlend 0.5 leaves
            // 0.75 of the volume.
            v *= Mathf::Lerp(1, atten, spatialBlend);
        }
    return v;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip.IsValid()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float dt) {
    if (AudioListener::pause) return;
    for (AudioSource* s : Active().Alive()) {
        if (!s || s->state_ != State::Playing) continue;
        s->time_ += dt * s->pitch;
        if (s->time_ < s->clip.length) continue;
        // A clip of length 0 ends even when looping, because fmod by zero would make the position
        // NaN.
        if (s->loop && s->clip.length > 0) {
            // Keeps the overshoot so loops stay in time: 2.3 s into a 2 s clip becomes 0.3 s.
            s->time_ = std::fmod(s->time_, s->clip.length);
        } else {
            s->state_ = State::Stopped;
            s->time_ = 0;
            Active().Remove(s);
        }
    }
}

std::vector<AudioSource*> AudioSource::PlayingSources() {
    std::vector<AudioSource*> out;
    for (AudioSource* s : Active().Alive())
        if (s && s->isPlaying()) out.push_back(s);
    return out;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::AudioSource)
