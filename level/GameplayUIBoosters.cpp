// The level display's booster effects: the freeze-combo icon's flight to the combo clock and the
// double-profit mark.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/utility/TraverseExtension.h"
#include "level/ComboControl.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/GameplayUI.h"

namespace GD = Panterra::GameData;
using Panterra::Controller::GameplayController;
using Panterra::Utility::SequenceExtension;
using VeloraModule::Utility::TraverseExtension;

namespace {
// The scale swells by 0.2 on x and y only, over 0.4 s; a null target is skipped.
void Punch(Engine::Transform* target) {
    if (target)
        SequenceExtension::CreateSequence(target, {0.2f, 0.2f, 0}, 0.4f, 2, 0.5f, 1, Engine::Ease::InOutQuad,
                                          GD::ESequenceType::PunchScale);
}
}  // namespace

void GameplayUI::ActiveEasyComboBooster(Engine::GameObject* endObject, std::function<void()> action) {
    Engine::GameObject* icon = !easyComboIcon.empty() && startPositionBoosterIcon && endObject
                                   ? Engine::Instantiate(easyComboIcon, &startPositionBoosterIcon->transform())
                                   : nullptr;
    if (!icon) {
        // Nothing to fly: the booster still acts.
        if (action) action();
        return;
    }
    // The flight lasts half a second, so the landing step holds references and checks each object
    // again instead of trusting raw pointers.
    Engine::Ref<Engine::GameObject> iconRef(icon);
    Engine::Ref<Engine::GameObject> endRef(endObject);
    Engine::Ref<GameplayUI> self(this);
    // Moves `action` out of the parameter, so from here on only this closure can run it.
    auto landed = [self, iconRef, endRef, action = std::move(action)] {
        Engine::GameObject* flown = iconRef.Get();
        Engine::GameObject* end = endRef.Get();
        if (flown && end) {
            flown->transform().SetParent(&end->transform(), false);
            // Set after the parent, because the local position is measured from it: zero puts the
            // icon on the end object's origin.
            flown->transform().localPosition = {0, 0, 0};
            GameplayController* level = self ? self->Level() : nullptr;
            ComboControl* combo = level ? level->comboControl.Get() : nullptr;
            // The clock's picture is looked for on the icon's first child, not its root; without a
            // child or an Image there, the combo meter keeps the clock it had.
            Engine::Transform* first = flown->transform().childCount() > 0 ? flown->transform().GetChild(0) : nullptr;
            if (combo && first)
                if (auto* image = first->gameObject().GetComponent<Engine::Image>()) combo->clockTime = image;
        }
        // Outside the check above, so the booster still acts when the icon or its target is gone
        // by landing time.
        if (action) action();
    };
    Engine::SequenceRef flight =
        SequenceExtension::CreateSequence(&icon->transform(), TraverseExtension::TotalPositioEndNoChangeSelf(endObject),
                                          0.5f, 2, 0.5f, 1, Engine::Ease::OutQuad, GD::ESequenceType::LocalMove);
    // Without a sequence the landing step runs at once, so the icon is still placed and `action`
    // still called.
    if (Engine::Sequence* s = flight.Get()) s->OnComplete(landed);
    else landed();
}

// The main goal's kind picks the effect, and other kinds show nothing. On a Like or Dish level
// with CoinOfLikeDishMission at 5 the text becomes "+10"; only the text is doubled here, the
// level's own value stays as it is.
void GameplayUI::ActiveDoubleProfitBooster() {
    const GD::GameplayDataHandle* data = FindService<GD::GameplayDataHandle>();
    if (!data) return;
    if (data->EMissionTier2 == GD::EMission::Coin) {
        if (doubleProfit) {
            doubleProfit->SetActive(true);
            Punch(&doubleProfit->transform());
        }
    } else if (data->EMissionTier2 == GD::EMission::Like || data->EMissionTier2 == GD::EMission::Dish) {
        GameplayController* level = Level();
        if (txtCoinBonus && level) txtCoinBonus->SetText("+" + std::to_string(2 * level->CoinOfLikeDishMission));
        if (coinBonus) Punch(&coinBonus->transform());
    }
}
