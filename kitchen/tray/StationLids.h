#pragma once
// The two lids of a cooler or an oven. Their pictures follow the player's level of the station's machine;
// without a level of it, or without both lids, they keep what they show.
#include <string>
#include <string_view>
#include <vector>

#include "data/gamedata/EMachine.h"
#include "engine/ui/Image.h"

namespace StationLids {

void Picture(Panterra::GameData::EMachine machine, const std::vector<std::string>& closeLidSprites,
             const std::vector<std::string>& openLidSprites, Engine::Image* closeLid, Engine::Image* openLid,
             std::string_view owner);
// Open: the open lid shown and the closed one hidden; closed the other way round. A missing lid is skipped.
void Show(Engine::Image* closeLid, Engine::Image* openLid, bool open);

}  // namespace StationLids
