#pragma once
// The level display: the missions (the limit of time or customers, the main goal with its progress bar,
// the sub-mission), the restaurant's closed and open tag, the VIP mark, the containers where payments and
// booster effects fly, and a few debug buttons. It is set up once per level by the level controller and
// changed only through the operations below; every field may be left out of a scene, and an operation
// then skips what it would have drawn there.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Panterra::Utility {
class BaseButton;
}
namespace Panterra::Controller {
class GameplayController;
}
namespace Engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
class CloseTagAnimationController;
class CupcakeBooster;
class LollipopBooster;
class ParticlePlay;

class GameplayUI : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> xmasBarLeft;                  // optional decoration
    std::vector<Engine::Ref<Engine::Image>> missionsImageObject;  // 0 limit, 1 main goal, 2 sub-mission
    std::vector<Engine::Ref<Engine::Text>> missionsTextObject;    // 0 the limit's counter, 1 the goal's progress
    Engine::Ref<Engine::RectTransform> missionRequiresBg;         // its width is the bar's length
    Engine::Ref<Engine::RectTransform> currentMissionValue;       // the moving fill
    Engine::Ref<ParticlePlay> blinkParticle;
    Engine::Ref<ParticlePlay> lollipopParticle;
    Engine::Ref<Engine::GameObject> paymentContainer;           // coins, tips, likes and dish tokens fly under it
    Engine::Ref<Engine::GameObject> boosterInstaCookContainer;  // hats are created under it
    Engine::Ref<CloseTagAnimationController> closeTag;
    Engine::Ref<Panterra::Utility::BaseButton> pauseButton;  // tappable once the level runs
    Engine::Ref<LollipopBooster> lollipopBooster;
    Engine::Ref<CupcakeBooster> cupcakeBooster;
    Engine::Ref<Engine::GameObject> startPositionBoosterIcon;
    Engine::Prefab easyComboIcon;
    Engine::Ref<Engine::Image> coinBonus;
    Engine::Ref<Engine::Text> txtCoinBonus;
    Engine::Ref<Engine::GameObject> doubleProfit;
    Engine::Prefab cupCake;
    Engine::Prefab lollipopBottle;
    Engine::Prefab instaCookHat;  // template of the instant-cook hat
    Engine::Ref<Engine::GameObject> vipIcon;
    Engine::Ref<Engine::Image> backgroundUI;
    std::vector<std::string> sprites;  // background without (0) and with (1) a sub-mission
    Engine::Ref<Engine::GameObject> cheat;
    Engine::Ref<Engine::Camera> UI;
    Engine::Ref<Engine::Canvas> canvas;  // the display's canvas, under the loading screen until it is gone
    ENGINE_FIELDS(GameplayUI, xmasBarLeft, missionsImageObject, missionsTextObject, missionRequiresBg,
                  currentMissionValue, blinkParticle, lollipopParticle, paymentContainer, boosterInstaCookContainer,
                  closeTag, pauseButton, lollipopBooster, cupcakeBooster, startPositionBoosterIcon, easyComboIcon,
                  coinBonus, txtCoinBonus, doubleProfit, cupCake, lollipopBottle, instaCookHat, vipIcon, backgroundUI,
                  sprites, cheat, UI, canvas)

    Engine::Ref<Panterra::Controller::GameplayController> gameplayController;
    bool _isCanotUpdateSliderMission = false;  // the bar passed the target and no longer moves

    static constexpr float kBarMoveTime = 0.2f;

    const std::vector<Engine::Ref<Engine::Image>>& MissionsImageObject() const { return missionsImageObject; }
    Engine::GameObject* PaymentContainer() const { return paymentContainer.Get(); }
    Engine::GameObject* BoosterInstaCookContainer() const { return boosterInstaCookContainer.Get(); }

    // Resolves the level controller and sets the display up; called by the level controller's start-up.
    virtual void Init();
    void InitUi();
    // The main goal: "value / target" (a bonus level shows the value alone) and the progress bar.
    virtual void UpdateTextSliderMissionUi(int value, int target);
    // The first counter: remaining seconds or customers.
    virtual void UpdateMissionValue(int value);
    // The closing tag (the last seconds of a Time level, the last customer of a Customer level).
    virtual void CloseRestaurant();
    // The tag opens again (after a continue).
    virtual void OpenRestaurant();
    // The freeze-combo icon flies from startPositionBoosterIcon to `endObject` in 0.5 s, settles under it and
    // becomes the combo meter's clock; then `action` runs (at once when there is nothing to fly).
    virtual void ActiveEasyComboBooster(Engine::GameObject* endObject, std::function<void()> action);
    // The double-profit mark on a Coin level; on a Like or Dish level the doubled bonus per item.
    virtual void ActiveDoubleProfitBooster();
    // A new lollipop bottle under the marker at its origin.
    Engine::GameObject* CreatLollipopBottle(Engine::Transform* marker);

    // Debug buttons.
    void OnSpeedUp();
    // The skip button wins the level at once; the lose button ends a playing level with its end check.
    void OnSkipLevelBtn();
    void OnLose();
    void OnHideCheat();
    void OnHideUI();

private:
    Panterra::Controller::GameplayController* Level();
    Engine::Text* MissionText(std::size_t i) const;
    Engine::Image* MissionImage(std::size_t i) const;
};
