#pragma once
// The one icon flight both fly-in services use: icons burst out of a point, hang, fly to their targets and
// are destroyed there. The caller credits when the returned task ends; a flight whose owner goes first ends
// without that, so what it was to pay stays where it was.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace RewardFlight {

inline constexpr float BurstSeconds = 0.5f;  // out to the scatter point, and on to the target
inline constexpr float HangSeconds = 0.6f;   // before the first leaves, and after the last left
inline constexpr float StaggerSeconds = 0.05f;

struct Icon {
    std::string sprite;
    Engine::Ref<Engine::GameObject> target;  // read when the icon leaves; gone: it stays where it is
};

// Creates the icons at once (under `content`, from `collectItem`, each scattered by up to 0.5 in x and y
// from `from` with the game's generator); the task then waits 0.6 s, sends them off (0.05 s apart with
// `staggered`, else all in one frame), and ends 0.6 s after the last left. No template or content: no
// icons, the same waits.
Engine::Task<> Fly(const Engine::Prefab& collectItem, Engine::Ref<Engine::GameObject> content, Engine::Vector3 from,
                   std::vector<Icon> icons, bool staggered);

// Icon counts of the map and of the game-wide service.
int MapCoinIcons(std::int64_t coins);         // 6 up to 600, 10 up to 1000, 13 above
int GameWideCoinIcons(std::int64_t coins);    // 3 up to 300, 5 up to 500, 10 above
int GameWideDiamondIcons(std::int64_t gems);  // 1 below 10 (none for none), gems / 5 below 55, 10 above

}  // namespace RewardFlight
