#pragma once
// A machine or dispenser that becomes available on the level the player is about to play for the first
// time pops in: it shrinks to nothing, and a second later the level's effect appears beside it while it
// grows back over a second.
#include <string>

#include "engine/core/GameObject.h"

namespace Brasswick::Panterra::Core {

enum class UnlockItemKind { Machine, Food };

// Whether the item pops in on this level: not played yet, named in the current restaurant's game data,
// and unlocked exactly at the highest reached map level.
bool IsFirstUnlock(const std::string& itemName, UnlockItemKind kind);
// Plays the pop-in on `self`'s object when IsFirstUnlock holds; the effect made goes to `effect`.
void PlayFirstUnlockEffect(Engine::Component& self, const std::string& itemName, UnlockItemKind kind,
                           Engine::Ref<Engine::GameObject>& effect);

}  // namespace Brasswick::Panterra::Core
