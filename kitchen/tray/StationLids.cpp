/*
 * Chooses the pictures of a closed and an open lid by the level in the player's machine entry, and
 * switches between the two lids. The two functions are independent: Picture writes sprites without
 * touching visibility, and Show flips visibility without touching sprites.
 */
#include "kitchen/tray/StationLids.h"

#include "engine/base/Enum.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"

namespace StationLids {

void Picture(Panterra::GameData::EMachine machine, const std::vector<std::string>& closeLidSprites,
             const std::vector<std::string>& openLidSprites, Engine::Image* closeLid, Engine::Image* openLid,
             std::string_view owner) {
    if (!closeLid || !openLid) return;
    auto entry = Brasswick::Panterra::Core::PlayerData::MachineEntry(std::string(Engine::EnumName(machine)));
    if (!entry) return;
    using Brasswick::Panterra::Core::AtLevel;
    // Each list is looked up by itself, so a level missing from one still updates the other lid.
    if (const std::string* s = AtLevel(closeLidSprites, entry->value, owner, "closeLidSprites")) closeLid->sprite = *s;
    if (const std::string* s = AtLevel(openLidSprites, entry->value, owner, "openLidSprites")) openLid->sprite = *s;
}

void Show(Engine::Image* closeLid, Engine::Image* openLid, bool open) {
    if (openLid) openLid->gameObject().SetActive(open);
    if (closeLid) closeLid->gameObject().SetActive(!open);
}

}  // namespace StationLids
