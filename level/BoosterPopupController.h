#pragma once
// The row of pre-level booster buttons that the start-level popup and the pause popup embed. The ticks are
// the booster service's selection states, which outlive the picker; the embedding popup takes the ticked
// boosters into use or clears them. Each enabling sets the buttons up again and adds the unlocked boosters
// (and one lollipop per unlocked booster, when the lollipop is unlocked) to _listBoosterUnlock, which keeps
// its repeats: the start-level popup's free booster is drawn from it.
#include <string>
#include <vector>

#include "data/gamedata/EBooster.h"
#include "engine/core/GameObject.h"

class BoosterButtonPopup;
class BoosterController;

class BoosterPopupController : public Engine::Component {
public:
    std::vector<Engine::Ref<BoosterButtonPopup>> boosterButtons;
    std::string grayScale;  // the material of a locked booster
    ENGINE_FIELDS(BoosterPopupController, boosterButtons, grayScale)

    Engine::Ref<BoosterController> _boosterController;
    std::vector<Panterra::GameData::EBooster> _listBoosterUnlock;

    const std::vector<Engine::Ref<BoosterButtonPopup>>& BoosterButtons() const { return boosterButtons; }

    void OnEnable() override;
    void Init();
    // Every ticked booster leaves the stock and is in use for the rest of the level.
    void SetBoosterUsingValue();
    // Every tick cleared; nothing taken.
    void CancelUseBooster();
    // The toggle: chosen <-> not chosen; a booster in use stays so. The tick follows.
    void SetBoosterButtonStatus(BoosterButtonPopup* button);
    // Shown when value is 1 or 2.
    static void ShowHideTick(Engine::GameObject* tick, int value);
    // Closes the tooltip of every button.
    void ClearTextBox();

private:
    BoosterController* Controller();
};
