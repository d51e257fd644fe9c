/*
 * Turns clip names into playing sound. Maps built from the scene's sound set resolve each name; an
 * effect then rents a pooled voice, sets it up, plays it and returns it to the pool when its play
 * signal fires, while music reuses a single voice that is stopped before the next track. The
 * settings record switches effects and music on or off, and is loaded on enable and saved on
 * disable and on pause. Awake must run before effects can play, since it makes the pool, and the
 * maps must be rebuilt whenever the sound set changes.
 */
#include "foundation/sound/SoundManager.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/utility/Util.h"
#include "foundation/utility/UtilJson.h"

namespace VeloraModule::Sound {

void SoundManager::Awake() {
    ServiceLocator::Instance().Register<SoundManager>(this);
    // The handler reaches the manager through a Ref and checks it at each event, so an unload that
    // arrives during teardown does nothing.
    Engine::Ref<SoundManager> self = this;
    sceneUnloadedId_ = Engine::SceneManager::sceneUnloaded.Subscribe([self](Engine::Scene&) {
        if (SoundManager* m = self.Get(); m && !m->IsDestroyed() && m->soundData.isChangeSceneStopSe)
            m->StopSoundEffect();
    });
    // Voices are made under this object, which is what lets StopSoundEffect find them by walking
    // the children.
    _soundEffectPool = std::make_unique<SoundEffectPool>(soundEffectPrefab, &transform());
    if (!mainBgmPlayer && transform().childCount() > 0)
        mainBgmPlayer = transform().GetChild(0)->gameObject().GetComponent<SoundBackGroundMusicPlayer>();
    if (SoundBackGroundMusicPlayer* music = mainBgmPlayer.Get()) music->Init(soundData.volumeBgm);
    else Engine::LogError("SoundManager on '" + name() + "': no music voice (its first child)");
    _simpleAudioDictionary.clear();
    // Duplicate clip names throw from here, when the pool and the music voice are already set up.
    InitilizeClipDictionary();
}

void SoundManager::OnDestroy() {
    Engine::SceneManager::sceneUnloaded.Unsubscribe(sceneUnloadedId_);
    sceneUnloadedId_ = 0;
}

void SoundManager::OnEnable() {
    const std::string folder = Engine::Application::persistentDataPath();
    // With no saved file the settings keep the values they already have.
    if (VeloraModule::Utility::Util::ExistsFile(folder, PERSISTER_NAME))
        VeloraModule::Utility::Util::LoadPersident(folder, PERSISTER_NAME, soundData);
}

void SoundManager::OnDisable() { SaveSettings(); }

void SoundManager::OnApplicationPause(bool paused) {
    // A paused app can be ended by the system without any further call, so the settings are
    // written on the way into the pause; coming back writes nothing.
    if (paused) SaveSettings();
}

void SoundManager::SaveSettings() {
    VeloraModule::Utility::Util::SavePersident(Engine::Application::persistentDataPath(), PERSISTER_NAME, soundData);
}

void SoundManager::InitSoundAssetInScene(const SoundAssetInScene& asset) {
    soundAssetInScene = asset;
    // Without the rebuild, names would go on resolving to clips of the previous set.
    InitilizeClipDictionary();
}

void SoundManager::InitilizeClipDictionary() {
    // Both maps are emptied before either is filled, so a throw leaves them incomplete: effects A,
    // B, A keep A and B, and the music map stays empty.
    _clipSoundEffectDicctionary.clear();
    _clipBgmDicctionary.clear();
    auto fill = [](std::map<std::string, Engine::AudioClip>& map, const std::vector<Engine::AudioClip>& clips,
                   const char* list) {
        for (auto& clip : clips)
            if (!map.emplace(clip.name, clip).second)
                throw std::invalid_argument(std::string("SoundManager: the sound set's ") + list +
                                            " hold two clips named '" + clip.name + "'");
    };
    fill(_clipSoundEffectDicctionary, soundAssetInScene.SoundEffects(), "effects");
    fill(_clipBgmDicctionary, soundAssetInScene.BackGroundMusics(), "musics");
}

void SoundManager::PlaySoundEffect(const std::string& soundName, float volume, float delay, bool isLoopInfinity,
                                   int loopCount, float fadeInTime, float fadeOutTime,
                                   std::function<bool()> conditionStop, std::function<void()> onStartBefore,
                                   std::function<void()> onStart, std::function<void()> onComplete,
                                   std::function<void()> onCompleteAfter) {
    // The flat form: with is3DSound false the spatial blend becomes 0, so the default position
    // passed here does not shape the sound.
    PlaySoundEffect(soundName, volume, delay, isLoopInfinity, loopCount, fadeInTime, fadeOutTime, false,
                    Engine::Vector3{}, std::move(conditionStop), std::move(onStartBefore), std::move(onStart),
                    std::move(onComplete), std::move(onCompleteAfter));
}

void SoundManager::PlaySoundEffect(const std::string& soundName, float volume, float delay, bool isLoopInfinity,
                                   int loopCount, float fadeInTime, float fadeOutTime, bool is3DSound,
                                   Engine::Vector3 soundPosition, std::function<bool()> conditionStop,
                                   std::function<void()> onStartBefore, std::function<void()> onStart,
                                   std::function<void()> onComplete, std::function<void()> onCompleteAfter) {
    // This is the name of SoundNameSe's zero value, so a choice left at zero plays nothing.
    if (soundName == "None") return;
    if (!soundData.isSoundEffect) return;
    auto found = _clipSoundEffectDicctionary.find(soundName);
    // None of the callbacks run on these early returns, so a caller must not count on onComplete
    // to learn that a sound was skipped.
    if (found == _clipSoundEffectDicctionary.end() || !_soundEffectPool) return;
    Engine::AudioClip clip = found->second;
    Engine::Ref<SoundManager> self = this;
    // The voice comes through a stream and may arrive after this call has returned, so the
    // arguments are captured by value and the manager is looked up again.
    _soundEffectPool->RentAsync().Subscribe([=](SoundEffectPlayer* voice) {
        SoundManager* m = self.Get();
        if (!m || !voice) return;
        // The effect volume is read when the voice arrives, not when the sound was asked for.
        voice->Init(m->soundData.volumeSe);
        Engine::AudioSource* source = voice->Source();
        if (source) {
            source->clip = clip;
            // A rented voice may have played another sound before, so the flat values are written
            // too; otherwise an earlier 3D setup would carry over.
            source->spatialBlend = is3DSound ? 1.0f : 0.0f;
            source->rolloffMode = is3DSound ? Engine::AudioRolloffMode::Linear : Engine::AudioRolloffMode::Logarithmic;
        }
        voice->SetClip(clip);
        voice->transform().SetPosition(soundPosition);
        voice->LoopCount = loopCount;
        voice->SetVolume(volume);
        voice->SetDelay(delay);
        voice->SetOnStartBefore(onStartBefore);
        voice->SetOnStart(onStart);
        voice->SetOnCompleted(onComplete);
        voice->SetOnCompletedAfter(onCompleteAfter);
        // Negative fade times count as no fade: -0.5 becomes 0.
        voice->SetFadeInTime(std::max(0.0f, fadeInTime));
        voice->SetFadeOutTime(std::max(0.0f, fadeOutTime));
        voice->SetIsLoop(isLoopInfinity);
        Engine::Ref<SoundEffectPlayer> handle = voice;
        // The play routine runs only through this subscription, so all the settings above must be
        // in place first. Its signal at the end hands the voice back to the pool, and AddTo ends
        // the subscription together with the voice.
        voice->Play(conditionStop)
            .Subscribe([self, handle](Engine::Unit) {
                SoundManager* owner = self.Get();
                SoundEffectPlayer* v = handle.Get();
                if (owner && v && owner->_soundEffectPool) owner->_soundEffectPool->Return(v);
            })
            .AddTo(voice);
        auto& list = m->_simpleAudioDictionary[soundName];
        // Drops the references to dead voices before adding the new one. Going from the back keeps
        // the indexes still to visit valid: with dead entries at 1 and 3 of four, 3 is erased
        // first and 1 has not moved.
        for (std::size_t i = list.size(); i-- > 0;)
            if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        list.push_back(handle);
    });
}

void SoundManager::StopSfx(const std::string& clipName) {
    auto it = _simpleAudioDictionary.find(clipName);
    if (it == _simpleAudioDictionary.end()) return;
    auto voices = it->second;  // Stop may run callbacks that play more sounds
    // The list also keeps voices that have finished, so only those whose object still exists and
    // is active are stopped.
    for (auto& r : voices)
        if (SoundEffectPlayer* v = r.Get(); v && !v->IsDestroyed() && v->gameObject().activeSelf()) v->Stop();
}

void SoundManager::StopSoundEffect() {
    if (_soundEffectPool) _soundEffectPool->Clear();
    std::size_t count = transform().childCount();
    // Also guards the unsigned subtraction below, which would wrap around with no children.
    if (count <= 1) return;
    // Child 0 is spared, the place where Awake looks for the music voice. With four children the
    // walk visits 3, 2 and 1; going down keeps the lower indexes right when a child goes away.
    for (std::size_t i = count - 1; i >= 1; --i) {
        Engine::GameObject& child = transform().GetChild(i)->gameObject();
        auto* voice = child.GetComponent<SoundEffectPlayer>();
        if (!voice) return;  // not a voice: the clean-up ends here, as any failure of the walk does
        try {
            voice->Stop();
        } catch (const std::exception&) {
            return;
        }
        Engine::Destroy(&child);
    }
}

SoundBackGroundMusicPlayer* SoundManager::PlayBackgroundMusic(const std::string& mainSoundName, float volume,
                                                              float delay, bool isLoop, float fadeInTime,
                                                              float fadeOutTime, std::function<void()> onMainStart,
                                                              std::function<void()> onMainComplete) {
    SoundBackGroundMusicPlayer* music = mainBgmPlayer.Get();
    if (!music) return nullptr;
    if (!soundData.isBgMusic) {
        music->ChangeCurrentState(ESoundPlayState::Stop);
        return nullptr;
    }
    auto found = _clipBgmDicctionary.find(mainSoundName);
    // Checked before the stop below, so an unknown name leaves the current track playing.
    if (found == _clipBgmDicctionary.end()) return nullptr;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The forced form skips the old track's fade-out, since the same voice is about to be set up
    // for the new one.
    StopBgm(true);
    music->SetFadeInTime(fadeInTime);
    music->SetFadeOutTime(fadeOutTime);
    music->SetClip(found->second);
    music->SetIsLoop(isLoop);
    music->SetDelay(delay);
    music->SetVolume(volume);
    // The callbacks are replaced only after the stop, so ending the old track cannot call those of
    // the new one.
    music->SetOnStart(std::move(onMainStart));
    music->SetOnCompleted(std::move(onMainComplete));
    music->Play();
    return music;
}

SoundBackGroundMusicPlayer* SoundManager::PlayBackgroundMusic(const std::string& mainSoundName, bool isLoop,
                                                              float volume, float delay, float fadeInTime,
                                                              float fadeOutTime, std::function<void()> onMainStart,
                                                              std::function<void()> onMainComplete) {
    return PlayBackgroundMusic(mainSoundName, volume, delay, isLoop, fadeInTime, fadeOutTime, std::move(onMainStart),
                               std::move(onMainComplete));
}

std::string SoundManager::RandomBgm(int startIndex, int endIndex, const std::string& lastCountryName) {
    (void)lastCountryName;  // the track is chosen over the index range whatever the country
    const auto& list = soundAssetInScene.BackGroundMusics();
    if (list.empty()) return "";
    int i = Engine::Random::Range(startIndex, endIndex);
    // The range is not cut to the list: with 5 tracks and a range of 3 to 6, the draw is 3, 4 or
    // 5, and 5 gives no name.
    if (i < 0 || i >= static_cast<int>(list.size())) return "";
    return list[static_cast<std::size_t>(i)].name;
}

void SoundManager::StopBgm(bool forceStop) {
    SoundBackGroundMusicPlayer* music = mainBgmPlayer.Get();
    if (!music || music->EqualCurrentState(ESoundPlayState::Stop)) return;
    music->ChangeCurrentState(ESoundPlayState::Stop);
    // The fade needs both an unforced stop and a fade-out time above 0; with a time of 0 even an
    // unforced stop is immediate.
    if (!forceStop && music->FadeOutTime() > 0) music->FadeOut(music->FadeOutTime(), music->WaitTimeFadeOut());
    else music->Stop();
}

void SoundManager::PauseBgm(bool forcePause) {
    if (SoundBackGroundMusicPlayer* music = mainBgmPlayer.Get()) music->Pause(forcePause);
}

void SoundManager::ResumeBgm() {
    if (SoundBackGroundMusicPlayer* music = mainBgmPlayer.Get()) music->Resume(*this);
}

bool SoundManager::IsPlayingBgm() const {
    SoundBackGroundMusicPlayer* music = mainBgmPlayer.Get();
    // Await does not count here, unlike in SoundEffectPlayer::IsPlaying.
    return music && music->EqualCurrentState(ESoundPlayState::Playing);
}

const std::vector<Engine::Ref<SoundEffectPlayer>>* SoundManager::HandedOut(const std::string& soundName) const {
    auto it = _simpleAudioDictionary.find(soundName);
    // Points at the live list, which later plays of the same name prune and extend; adding other
    // names to the map does not move it.
    return it == _simpleAudioDictionary.end() ? nullptr : &it->second;
}

}  // namespace VeloraModule::Sound

ENGINE_COMPONENT(VeloraModule::Sound::SoundManager)
