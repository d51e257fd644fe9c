/*
 * Fills the level's mission display from the level data and passes button presses on to the
 * gameplay controller. Init binds the pause button and lets InitUi give each mission its icon and
 * starting text; during play UpdateMissionValue writes the first text, and
 * UpdateTextSliderMissionUi writes the second and moves the progress bar. Texts and images are
 * addressed by slot, and a bonus level assigns the slots differently from a normal one. Widgets
 * and services are tested before use, so a scene lacking some of them still runs.
 */
#include "level/GameplayUI.h"
#include "engine/core/ComponentRegistrar.h"

#include <fmt/format.h>

#include "data/BridgeDataHandle.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GlobalFunction.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/tween/SequenceExtension.h"
#include "level/CloseTagAnimationController.h"
#include "level/CupcakeBooster.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/LollipopBooster.h"
#include "level/ParticlePlay.h"

namespace GD = Panterra::GameData;
using GD::EMission;
using Panterra::Controller::GameplayController;

namespace {
// Looked up on each use and not stored, so a handle that has replaced an earlier one is picked up.
// The result can be null.
GD::GameplayDataHandle* Data() { return FindService<GD::GameplayDataHandle>(); }
BridgeDataHandle* Bridge() { return FindService<BridgeDataHandle>(); }
// MissionTier3Kind returns an optional, and an empty one compares unequal to Bonus, so a level
// without a third mission counts as normal.
bool IsBonusLevel(const GD::GameplayDataHandle* data) { return data && data->MissionTier3Kind() == EMission::Bonus; }
void ShowIfHidden(Engine::Image* image) {
    if (image && !image->gameObject().activeSelf()) image->gameObject().SetActive(true);
}
}  // namespace

// The controller is searched for until one is found and then reused. Callers must still test for
// null.
GameplayController* GameplayUI::Level() {
    if (!gameplayController) {
        gameplayController = FindCache<GameplayController>();
    }
    return gameplayController.Get();
}

// A slot beyond the end of the list gives null just like an unset one, so callers need a single
// test.
Engine::Text* GameplayUI::MissionText(std::size_t i) const {
    return i < missionsTextObject.size() ? missionsTextObject[i].Get() : nullptr;
}
Engine::Image* GameplayUI::MissionImage(std::size_t i) const {
    return i < missionsImageObject.size() ? missionsImageObject[i].Get() : nullptr;
}

void GameplayUI::Init() {
    // Dropping the cached controller makes the next line search again, so a second Init does not
    // keep the one from before.
    gameplayController = nullptr;
    Level();
    // Scene assets bind no methods to buttons: the pause button's tap is bound here.
    if (auto* button = pauseButton.Get())
        button->taskRelease = [this] {
            // The controller is resolved at the moment of the tap, not captured when the button is
            // bound.
            if (auto* level = Level()) level->Pause();
        };
    InitUi();
}

void GameplayUI::InitUi() {
    GD::GameplayDataHandle* data = Data();
    if (!data) return;
    BridgeDataHandle* bridge = Bridge();
    auto missionSprite = [bridge](EMission m) {
        return bridge ? bridge->MissionSprite(static_cast<int>(m)) : std::string();
    };
    const std::string coin = bridge ? bridge->CountryCoinSprite() : std::string();

    if (backgroundUI) {
        // The second background goes with a level that has a third mission, the first with one
        // that has none. A list too short for the index leaves the current sprite.
        const std::size_t i = data->MissionTier3 ? 1 : 0;
        if (i < sprites.size()) backgroundUI->sprite = sprites[i];
    }
    if (!data->MissionTier3 && xmasBarLeft) xmasBarLeft->transform().localPosition = {-147.7f, -36, 0};

    // On a bonus level coins take slot 0, time slot 1 and the bonus mission slot 2. On a normal
    // level slot 0 is for time or customers, slot 1 for coins, likes or dishes, and slot 2 for
    // leave, burn or trash.
    const bool bonus = IsBonusLevel(data);
    for (const auto& entry : data->LevelMission.mission) {
        const auto kind = Engine::EnumParse<EMission>(entry.key);
        // A key that names no known mission is passed over, and the remaining missions are still
        // shown.
        if (!kind) continue;
        if (bonus) {
            switch (*kind) {
                case EMission::Coin:
                    if (Engine::Image* i = MissionImage(0)) i->sprite = coin;
                    // Coins have no target on a bonus level, so the text is a bare number;
                    // UpdateTextSliderMissionUi makes the same distinction.
                    if (Engine::Text* t = MissionText(0)) t->SetText("0");
                    break;
                case EMission::Bonus:
                    if (Engine::Image* i = MissionImage(2)) {
                        i->sprite = missionSprite(EMission::Bonus);
                        ShowIfHidden(i);
                    }
                    break;
                case EMission::Time:
                    if (Engine::Image* i = MissionImage(1)) i->sprite = missionSprite(EMission::Time);
                    break;
                default: break;
            }
            continue;
        }
        switch (*kind) {
            case EMission::Coin:
                if (Engine::Image* i = MissionImage(1)) i->sprite = coin;
                if (Engine::Text* t = MissionText(1)) t->SetText("0 / " + std::to_string(entry.value));
                break;
            case EMission::Like:
            case EMission::Dish:
                if (Engine::Image* i = MissionImage(1)) i->sprite = missionSprite(*kind);
                if (Engine::Text* t = MissionText(1)) t->SetText("0 / " + std::to_string(entry.value));
                // Unlike a coin mission, likes and dishes show a separate coin reward next to the
                // goal. Its amount is read from the controller once, here, so
                // CoinOfLikeDishMission must be set before Init; a value of 40 shows as "+40".
                if (coinBonus) {
                    coinBonus->sprite = coin;
                    coinBonus->gameObject().SetActive(true);
                }
                if (txtCoinBonus)
                    if (GameplayController* level = Level())
                        txtCoinBonus->SetText(fmt::format("+{0}", level->CoinOfLikeDishMission));
                break;
            // Only the icon is set for time; the text of slot 0 is left to UpdateMissionValue.
            case EMission::Time:
                if (Engine::Image* i = MissionImage(0)) i->sprite = missionSprite(EMission::Time);
                break;
            case EMission::Customer:
                if (Engine::Image* i = MissionImage(0)) i->sprite = missionSprite(EMission::Customer);
                if (Engine::Text* t = MissionText(0)) t->SetText(std::to_string(entry.value));
                break;
            case EMission::Leave:
            case EMission::Burn:
            case EMission::Trash:
                if (Engine::Image* i = MissionImage(2)) {
                    i->sprite = missionSprite(*kind);
                    ShowIfHidden(i);
                }
                break;
            default: break;
        }
    }
    if (vipIcon) vipIcon->SetActive(GlobalFunction::IsVipSubscription());
    if (backgroundUI) backgroundUI->transform().localScale = {0.9f, 0.9f, 1};
}

// The bar is as long as its background and slides in from the left: its local x runs from minus
// that length when empty to 0 when full.
void GameplayUI::UpdateTextSliderMissionUi(int value, int target) {
    GD::GameplayDataHandle* data = Data();
    const bool bonus = IsBonusLevel(data);
    if (Engine::Text* t = MissionText(1))
        t->SetText(bonus ? fmt::format("{0}", value) : fmt::format("{0} / {1}", value, target));
    // The text above is refreshed even after the bar has stopped for good. A target of 0 must
    // leave here, since the ratio divides by it.
    if (_isCanotUpdateSliderMission || !currentMissionValue || target == 0) return;
    const float ratio = static_cast<float>(value) / static_cast<float>(target);
    const float length = missionRequiresBg ? missionRequiresBg->size().x : 0;
    // Starting from the present position keeps y and z, so only x changes.
    Engine::Vector3 to = currentMissionValue->transform().localPosition;
    // Exactly meeting the target still takes the other branch, which also ends at x = 0. Only a
    // value beyond it sets the flag, after which further calls no longer move the bar.
    if (ratio > 1) {
        _isCanotUpdateSliderMission = true;
        to.x = 0;
    } else {
        // With a length of 200, 5 of 20 gives 0.25 * 200 - 200 = -150, so a quarter of the bar
        // shows. The particle is started only when idle, so quick successive gains do not restart
        // it.
        to.x = ratio * length - length;
        if (!bonus && blinkParticle && !blinkParticle->IsPlaying()) blinkParticle->PlayParticle(true);
    }
    Panterra::Utility::SequenceExtension::CreateSequence(&currentMissionValue->transform(), to, kBarMoveTime, 2, 0.5f,
                                                         1, Engine::Ease::InOutQuad, GD::ESequenceType::LocalMove);
}

void GameplayUI::UpdateMissionValue(int value) {
    if (Engine::Text* t = MissionText(0)) t->SetText(std::to_string(value));
}

void GameplayUI::CloseRestaurant() {
    if (!closeTag) return;
    // The tag's object is switched on first, so the animation starts on an active object;
    // OpenRestaurant keeps the same order.
    closeTag->gameObject().SetActive(true);
    closeTag->PlayCloseAnimation();
}

void GameplayUI::OpenRestaurant() {
    if (!closeTag) return;
    closeTag->gameObject().SetActive(true);
    closeTag->PlayOpenAnimation();
}

// The bottle becomes a child of the marker, and zeroing its local position puts it exactly on it.
// Null comes back when no prefab is set or the instantiation gives nothing, so callers must test
// the result.
Engine::GameObject* GameplayUI::CreatLollipopBottle(Engine::Transform* marker) {
    if (lollipopBottle.empty()) return nullptr;
    Engine::GameObject* bottle = Engine::Instantiate(lollipopBottle, marker);
    if (bottle) bottle->transform().localPosition = {0, 0, 0};
    return bottle;
}

void GameplayUI::OnSpeedUp() {
    if (GameplayController* level = Level()) level->isSpeedUp = true;
}

void GameplayUI::OnSkipLevelBtn() {
    if (GameplayController* level = Level()) level->PassLevelCheat();
}

void GameplayUI::OnLose() {
    GameplayController* level = Level();
    // Without a controller, or while the level is not being played, the press does nothing and no
    // result is checked.
    if (!level || level->GameState == Panterra::Controller::EGameplayState::NotPlaying) return;
    level->DoPause(false);
    level->CheckWinLose();
}

void GameplayUI::OnHideCheat() {
    if (cheat) cheat->SetActive(false);
}

void GameplayUI::OnHideUI() {
    // Only the component is disabled and its object stays active, whereas OnHideCheat deactivates
    // the whole object.
    if (UI) UI->SetEnabled(false);
}

ENGINE_COMPONENT(GameplayUI)
