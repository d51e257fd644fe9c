#pragma once
// The two reads of the player data the sound code makes: the current country (passed to RandomBgm) and
// the player's effect switch (SoundButton). The player-data facade installs them when it starts; until
// then the country reads "" and the switch reads on, so the sound service's own switch decides alone.
#include <functional>
#include <string>

namespace VeloraModule::Sound {

struct SoundPlayerData {
    static void SetCurrentCountry(std::function<std::string()> read);
    static void SetSfx(std::function<bool()> read);
    static std::string CurrentCountry();
    static bool Sfx();
};

}  // namespace VeloraModule::Sound
