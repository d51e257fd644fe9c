/*
 * Mirrors the play state of the audio sources onto SDL_mixer channels. Sync, run each frame after
 * the headless mixer, first updates or drops the entries it already has and then starts channels
 * for newly playing sources. Clip files are loaded on first use and cached by clip name. The
 * sources lead throughout: nothing here writes back to them, so a missing file or a busy device
 * changes only what is heard.
 */
#include "engine/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

namespace Engine::SdlMixer {
namespace {

struct Playing {
    // The map is keyed by a raw address, so this reference is what tells whether the source still
    // exists.
    Ref<AudioSource> source;
    // -1 once the sound has ended on the device. The entry then remains, to keep Sync from
    // starting the same play again.
    int channel = -1;
    int playCount = 0;
};

struct State {
    bool open = false;
    std::filesystem::path folder;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // nullptr: no file for that clip
    std::map<const AudioSource*, Playing> playing;
};
State& S() {
    static State s;
    return s;
}

std::filesystem::path Folder() { return S().folder.empty() ? Assets::Root() / "sound" / "clips" : S().folder; }

// Misses and unreadable files are cached as nullptr too, so the disk is searched once per clip. A
// file added later is found only after SetClipFolder or Close has emptied the cache.
Mix_Chunk* ChunkOf(const std::string& clip) {
    auto& s = S();
    if (auto it = s.chunks.find(clip); it != s.chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (Assets::IsSafeKey(clip)) {
        for (const char* ext : {".ogg", ".wav"}) {
            std::filesystem::path file = Folder() / (clip + ext);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            chunk = Mix_LoadWAV(file.c_str());
            if (!chunk) LogError("Sound: cannot read '" + file.string() + "': " + Mix_GetError());
            // The first file that exists decides: an unreadable ".ogg" does not fall back to
            // ".wav".
            break;
        }
    }
    return s.chunks[clip] = chunk;
}

int VolumeOf(const AudioSource& src) {
    // Clamped because the listener volume is not limited and may push the product above 1.
    // SDL_mixer's scale ends at 128, so 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(src.EffectiveVolume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void Halt(Playing& p) {
    if (p.channel >= 0) Mix_HaltChannel(p.channel);
    p.channel = -1;
}

// 110 places this after the headless mixer's 100, so it sees the states of the current frame.
FrameSystem syncSystem{FramePhase::Time, 110, &Sync};
// A fresh world's sources start silent; the device stays open.
StaticReset reset{[] {
    for (auto& [src, p] : S().playing) Halt(p);
    S().playing.clear();
}};

}  // namespace

bool Open(const std::filesystem::path& clipFolder) {
    auto& s = S();
    if (s.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogError(std::string("Sound: SDL cannot start its audio: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogError(std::string("Sound: no audio device: ") + Mix_GetError());
        // Undoes the steps before it in reverse, so a later Open starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    s.open = true;
    if (!clipFolder.empty()) s.folder = clipFolder;
    return true;
}

void Close() {
    auto& s = S();
    if (!s.open) return;
    // Channels must fall silent before their chunks are freed, and the chunks must be freed before
    // the device closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
    s.playing.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.folder.clear();
}

bool IsOpen() { return S().open; }

void SetClipFolder(const std::filesystem::path& folder) {
    auto& s = S();
    s.folder = folder;
    // SDL_mixer halts a channel whose chunk is freed, so sounds under way are cut off. Their
    // sources stay silent until played again; later plays load from the new folder.
    for (auto& [name, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
}

bool IsSounding(const AudioSource& source) {
    auto& s = S();
    auto it = s.playing.find(&source);
    return s.open && it != s.playing.end() && it->second.source && it->second.channel >= 0 &&
           Mix_Playing(it->second.channel) && !Mix_Paused(it->second.channel);
}

// Mix_Playing counts paused channels as well, hence the subtraction.
int PlayingChannels() { return S().open ? Mix_Playing(-1) - Mix_Paused(-1) : 0; }

void Sync() {
    auto& s = S();
    if (!s.open) return;
    // What sounds already: stopped, restarted, paused or changed in volume since the last frame.
    for (auto it = s.playing.begin(); it != s.playing.end();) {
        Playing& p = it->second;
        AudioSource* src = p.source.Get();
        // A differing play count means Play was called again: the old channel is halted here and
        // the loop below starts a new one in the same frame.
        if (!src || src->IsDestroyed() || (!src->isPlaying() && !src->isPaused()) || src->playCount() != p.playCount) {
            Halt(p);
            it = s.playing.erase(it);
            continue;
        }
        // A file shorter than the clip's length has finished: the source plays on in silence, not again.
        if (p.channel >= 0 && !Mix_Playing(p.channel)) p.channel = -1;
        if (p.channel < 0) {
            ++it;
            continue;
        }
        // The global pause leaves the sources' own states alone, so both are checked. A source
        // paused by itself stays paused when the global pause ends.
        const bool pause = src->isPaused() || AudioListener::pause;
        if (pause && !Mix_Paused(p.channel)) Mix_Pause(p.channel);
        if (!pause && Mix_Paused(p.channel)) Mix_Resume(p.channel);
        Mix_Volume(p.channel, VolumeOf(*src));
        ++it;
    }
    // What has started and has a file.
    for (AudioSource* src : AudioSource::PlayingSources()) {
        if (s.playing.count(src)) continue;
        Mix_Chunk* chunk = ChunkOf(src->clip.name);
        if (!chunk) continue;
        // The first -1 takes any free channel; the loop count -1 repeats without end and 0 plays
        // once.
        int channel = Mix_PlayChannel(-1, chunk, src->loop ? -1 : 0);
        // No entry is stored, so the next frame tries again while the source is still playing.
        if (channel < 0) continue;  // every channel busy: this one stays silent
        Mix_Volume(channel, VolumeOf(*src));
        if (AudioListener::pause) Mix_Pause(channel);
        s.playing[src] = Playing{Ref<AudioSource>(src), channel, src->playCount()};
    }
}

}  // namespace Engine::SdlMixer
