#pragma once
// The one sound service: effects by name on pooled voices, one music track at a time on the music voice,
// and the player's sound settings kept in the file "sound". Sounds come from the current scene's sound set.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/sound/SoundAssetInScene.h"
#include "foundation/sound/SoundBackGroundMusicPlayer.h"
#include "foundation/sound/SoundEffectPlayer.h"
#include "foundation/sound/SoundEffectPool.h"
#include "foundation/sound/SoundPlayerData.h"
#include "foundation/sound/SoundScriptable.h"

namespace VeloraModule::Sound {

class SoundManager : public Engine::Component {
public:
    static constexpr bool DEFAULT_PARAM_IS_LOOP = true;
    static constexpr float DEFAULT_PARAM_VOLUME = 1.0f;
    static constexpr float DEFAULT_PARAM_DELAY = 0.0f;
    static constexpr const char* PERSISTER_NAME = "sound";

    Engine::Prefab soundEffectPrefab;
    SoundScriptable soundData;
    SoundAssetInScene soundAssetInScene;
    Engine::Ref<SoundBackGroundMusicPlayer> mainBgmPlayer;  // the first child when not set
    ENGINE_FIELDS(SoundManager, soundEffectPrefab, soundData, soundAssetInScene, mainBgmPlayer)

    void PlaySoundEffect(const std::string& soundName, float volume = DEFAULT_PARAM_VOLUME,
                         float delay = DEFAULT_PARAM_DELAY, bool isLoopInfinity = false, int loopCount = 1,
                         float fadeInTime = 0, float fadeOutTime = 0, std::function<bool()> conditionStop = nullptr,
                         std::function<void()> onStartBefore = nullptr, std::function<void()> onStart = nullptr,
                         std::function<void()> onComplete = nullptr, std::function<void()> onCompleteAfter = nullptr);
    void PlaySoundEffect(const std::string& soundName, float volume, float delay, bool isLoopInfinity, int loopCount,
                         float fadeInTime, float fadeOutTime, bool is3DSound, Engine::Vector3 soundPosition,
                         std::function<bool()> conditionStop, std::function<void()> onStartBefore,
                         std::function<void()> onStart, std::function<void()> onComplete,
                         std::function<void()> onCompleteAfter);
    void StopSfx(const std::string& clipName);
    void StopSoundEffect();

    // The music voice, or nullptr when music is off or the name is unknown.
    SoundBackGroundMusicPlayer* PlayBackgroundMusic(const std::string& mainSoundName, float volume, float delay,
                                                    bool isLoop, float fadeInTime, float fadeOutTime,
                                                    std::function<void()> onMainStart,
                                                    std::function<void()> onMainComplete);
    SoundBackGroundMusicPlayer* PlayBackgroundMusic(const std::string& mainSoundName, bool isLoop, float volume,
                                                    float delay, float fadeInTime, float fadeOutTime,
                                                    std::function<void()> onMainStart,
                                                    std::function<void()> onMainComplete);
    // The asset name of a random music clip with startIndex <= i < endIndex; "" when there is none there.
    std::string RandomBgm(int startIndex, int endIndex, const std::string& lastCountryName);
    void StopBgm(bool forceStop);
    void PauseBgm(bool forcePause);
    void ResumeBgm();
    void PauseAudio() { PauseBgm(true); }
    void ContinueAudio() { ResumeBgm(); }
    void InitSoundAssetInScene(const SoundAssetInScene& asset);
    // Duplicate names in one list stop the rebuild with std::invalid_argument.
    void InitilizeClipDictionary();

    float VolumeBgm() const { return soundData.volumeBgm; }
    void SetVolumeBgm(float v) { soundData.volumeBgm = std::clamp(v, 0.0f, 1.0f); }
    float VolumeSe() const { return soundData.volumeSe; }
    void SetVolumeSe(float v) { soundData.volumeSe = std::clamp(v, 0.0f, 1.0f); }
    bool IsPlayingBgm() const;

    // For tests and tools: the voices handed out for a name, oldest first (dead ones read empty).
    const std::vector<Engine::Ref<SoundEffectPlayer>>* HandedOut(const std::string& soundName) const;
    SoundEffectPool* Pool() const { return _soundEffectPool.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void SaveSettings();

    std::unique_ptr<SoundEffectPool> _soundEffectPool;
    std::map<std::string, Engine::AudioClip> _clipSoundEffectDicctionary;
    std::map<std::string, std::vector<Engine::Ref<SoundEffectPlayer>>> _simpleAudioDictionary;
    std::map<std::string, Engine::AudioClip> _clipBgmDicctionary;
    Engine::Event<Engine::Scene&>::Id sceneUnloadedId_ = 0;
};

}  // namespace VeloraModule::Sound
