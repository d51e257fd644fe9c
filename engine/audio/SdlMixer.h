#pragma once
// Sound output on SDL2_mixer, beside the headless mixer: once opened, every frame it makes the device
// follow the audio sources (play, stop, pause, volume, loop, and so fades, which change the volume). A
// source's clip sounds when "<clip folder>/<clip name>.ogg" or ".wav" exists; without a file it stays
// silent, as headless, and nothing is logged. Opened by the window backend's run, never by tests that do
// not ask; SDL_AUDIODRIVER=dummy gives a device with no sound card.
#include <filesystem>

namespace Engine {

class AudioSource;

namespace SdlMixer {
// Opens the audio device; false (logged) when there is none.
bool Open(const std::filesystem::path& clipFolder = {});
void Close();
bool IsOpen();
// Where clips are looked for; empty: the asset folder's "sound/clips".
void SetClipFolder(const std::filesystem::path& folder);
// Whether the device plays this source's clip now (tests).
bool IsSounding(const AudioSource& source);
// Channels playing now.
int PlayingChannels();
// Makes the device follow the sources; the frame loop runs it after the headless mixer.
void Sync();
}  // namespace SdlMixer

}  // namespace Engine
