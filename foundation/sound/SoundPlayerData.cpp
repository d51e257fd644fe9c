/*
 * Keeps the two installed readers in one shared holder and calls them anew at each read, so
 * nothing is cached here.
 */
#include "foundation/sound/SoundPlayerData.h"

#include "engine/base/StaticReset.h"

namespace VeloraModule::Sound {
namespace {
struct Hooks {
    std::function<std::string()> country;
    std::function<bool()> sfx;
};
// Built on first use, so a reader can be installed even during static initialization.
Hooks& H() {
    static Hooks h;
    return h;
}
Engine::StaticReset reset{[] { H() = Hooks{}; }};
}  // namespace

void SoundPlayerData::SetCurrentCountry(std::function<std::string()> read) { H().country = std::move(read); }
void SoundPlayerData::SetSfx(std::function<bool()> read) { H().sfx = std::move(read); }
std::string SoundPlayerData::CurrentCountry() { return H().country ? H().country() : std::string(); }
bool SoundPlayerData::Sfx() { return H().sfx ? H().sfx() : true; }

}  // namespace VeloraModule::Sound
