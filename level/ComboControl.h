#pragma once
// The combo meter: each serve that follows the previous one within the countdown lights one more of five
// lights; the third, fourth and fifth serves in a row pay combo coins (through the serve's action) and show
// a badge, and the meter empties when the countdown runs out or 200 ms after the fifth light. The countdown
// is in the level's pausable timers. It is found in the long-lived table while it lives, and leaves it when
// it is destroyed, so a later level never finds a meter of a scene already gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/gamedata/ArraySpriteData.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/task/Task.h"
#include "level/ECombo.h"

namespace Engine {
class Image;
}
namespace Panterra::Controller {
class GameplayController;
}
namespace VeloraModule::Timer {
class Timer;
}

class ComboControl : public Engine::Component {
public:
    ComboControl();
    ~ComboControl() override;

    Engine::Ref<Engine::Image> comboBadgeTemplate;            // the meter badge of Combo1 to Combo3
    Engine::Ref<Engine::Image> comboDishBadgeTemplate;        // the badge at the served order picture
    std::string easyComboElementSprite;                       // the lights while the freeze combo runs
    Engine::Ref<Engine::Image> clockTime;                     // its fill shows the countdown left
    int timeCountDown = 2;                                    // seconds; 5 once the freeze combo runs
    std::vector<Engine::Ref<Engine::Image>> element;          // the five lights, in order
    VeloraModule::DataStorage::ArraySpriteData comboSprites;  // 0-2 meter, 3-5 dish, 6-8 dish under freeze
    ENGINE_FIELDS(ComboControl, comboBadgeTemplate, comboDishBadgeTemplate, easyComboElementSprite, clockTime,
                  timeCountDown, element, comboSprites)

    ECombo CurrentCombo = ECombo::None;
    bool IsInit = false;
    Engine::ReactiveProperty<int> _currentComboValue{0};
    int _maxComboValue = 5;
    bool isUsingFreezeCombo = false;
    Engine::Ref<Panterra::Controller::GameplayController> _gameplayController;

    static constexpr float kFinishDelay = 0.2f;  // after Combo3 the meter empties

    bool IsUsingFreezeCombo() const { return isUsingFreezeCombo; }
    VeloraModule::Timer::Timer& TimeClock() { return *_timeClock; }
    // The combo coin a serve pays at that step: 10, 15, 15 from Combo1; none below.
    static int ComboCoin(ECombo step);

    void Start() override;
    void OnDestroy() override;

    void Init();
    // One step up; `action` runs once the step has moved (the serve's combo coin).
    void IncreaseCombo(std::function<void()> action);
    void DecreaseCombo();
    void CountdownClock();
    // Waits until the countdown runs, then pauses it (tutorials).
    void PauseCombo();
    void ResumeCombo();
    void CreateCombo(int spriteIndex);
    // A dish badge at the served picture for steps Combo1 to Combo3.
    void CreatDishCombo(Engine::GameObject* picture, ECombo step);
    void ActiveFreezeCombo();

private:
    void LightUp(int value);
    void PlayStepSound(ECombo from);
    void GrowFadeAndDestroy(Engine::Image* badge);
    Engine::Task<> PauseWhenRunning();
    std::unique_ptr<VeloraModule::Timer::Timer> _timeClock;
};
