#pragma once
// A sound player on a scene object. Headless, a mixer advances every playing source by the unscaled frame
// time times its pitch at the start of each frame; a clip that runs out stops, or starts over when looping.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"

namespace Engine {

ENGINE_ENUM(AudioRolloffMode, int, (Logarithmic, 0), (Linear, 1), (Custom, 2))

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;  // 0 to 1 (used clamped)
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0 flat, 1 fully placed in the world
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    ENGINE_FIELDS(AudioSource, clip, volume, pitch, loop, playOnAwake, mute, spatialBlend, rolloffMode, minDistance,
                  maxDistance)

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // The play position in seconds.
    float time() const { return time_; }
    void SetTime(float seconds);

    // From the current position when stopped (0 unless set), from the start when playing or paused.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // How many times Play has started this source (tests read it).
    int playCount() const { return playCount_; }
    // What the mixer outputs: volume, listener volume and distance together; 0 when silent.
    float EffectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;

    // The headless mixer; the frame loop runs it.
    static void Advance(float dt);
    static std::vector<AudioSource*> PlayingSources();

private:
    enum class State { Stopped, Playing, Paused };
    State state_ = State::Stopped;
    float time_ = 0;
    int playCount_ = 0;
};

}  // namespace Engine
