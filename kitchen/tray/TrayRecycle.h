#pragma once
// The recycle bin's slot: whatever is put on it is thrown away at once. In a level whose third mission
// forbids throwing food away, doing so ends the level.
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/tray/TrayContainer.h"

namespace Panterra::Controller {
class GameplayController;
}

class TrayRecycle : public TrayContainer {
public:
    VeloraModule::Sound::AudioStructSe audioTrash;
    ENGINE_FIELDS_BASE(TrayRecycle, TrayContainer, audioTrash)

    Engine::Ref<Panterra::Controller::GameplayController> _gameplayController;

    void Start() override;
    // The times are ignored: the food is thrown away within this call.
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void ThrowFood();
    void DeleteFood();
};
