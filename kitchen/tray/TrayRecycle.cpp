/*
 * Destroys any food put in its slot and then decides whether that loses the level. SetFood leads
 * to ThrowFood, which plays the sound, deletes the food and looks at the third mission. A loss
 * goes through the tutorial controller when there is one.
 */
#include "kitchen/tray/TrayRecycle.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/food/FoodBase.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "tutorial/TutorialController.h"

namespace GD = Panterra::GameData;
using Panterra::Controller::GameplayController;

void TrayRecycle::Start() { _gameplayController = FindCache<GameplayController>(); }

void TrayRecycle::SetFood(Brasswick::Panterra::Core::Food::FoodBase* thrown, float, float) {
    // Stored directly, without the base SetFood, because DeleteFood finds the food through the
    // slot moments later.
    food = thrown;
    if (!thrown) return;
    ThrowFood();
}

void TrayRecycle::ThrowFood() {
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>())
        sound->PlaySoundEffect(std::string(Engine::EnumName(audioTrash.name)), audioTrash.volume, audioTrash.timeDelay);
    DeleteFood();
    // Looks again in case Start has not run yet or found no controller.
    if (!_gameplayController) _gameplayController = FindCache<GameplayController>();
    GameplayController* level = _gameplayController.Get();
    GD::GameplayDataHandle* data = level ? level->DataHandle() : FindService<GD::GameplayDataHandle>();
    const std::optional<GD::EMission> tier3 = data ? data->MissionTier3Kind() : std::nullopt;
    // No data or no third mission leaves tier3 empty, which counts as allowed; only Trash and
    // Bonus forbid throwing.
    const bool forbidden = tier3.has_value() && (*tier3 == GD::EMission::Trash || *tier3 == GD::EMission::Bonus);
    if (!forbidden) return;
    Engine::Ref<GameplayController> levelRef = level;
    // The tutorial may run this later, so it holds a reference and tests it at the call instead of
    // relying on the level still being there.
    auto lose = [levelRef] {
        if (levelRef) levelRef->EndGame(GD::EMission::Trash);
    };
    if (auto* tutorial = FindService<TutorialController>())
        tutorial->CheckShowTutorialLoseTrash(transform().position(), lose);
    else lose();
}

void TrayRecycle::DeleteFood() {
    Brasswick::Panterra::Core::Food::FoodBase* thrown = Food();
    if (thrown) Engine::Destroy(&thrown->gameObject());
    RemoveFood(thrown);
}

ENGINE_COMPONENT(TrayRecycle)
