#pragma once
// The in-level booster service: the selection state of the pre-level boosters and their in-use flags,
// which the kitchen, the combo meter and the level controller read. Found in the long-lived table.
#include <memory>
#include <string>
#include "data/gamedata/EBooster.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"

namespace Engine {
class Image;
}
namespace VeloraModule::Timer {
class Timer;
}

class BoosterController : public Engine::Component {
public:
    // 0 not chosen, 1 chosen, 2 in use.
    Panterra::GameData::StringIntSerialize IsSelectedAvoidBurnBooster{"AvoidBurn", 0};
    Panterra::GameData::StringIntSerialize IsSelectedDoubleCoinBooster{"DoubleCoin", 0};
    Panterra::GameData::StringIntSerialize IsSelectedInstantCookBooster{"InstantCook", 0};
    Panterra::GameData::StringIntSerialize IsSelectedHelperBooster{"Helper", 0};
    Panterra::GameData::StringIntSerialize IsSelectedFreezeComboBooster{"FreezeCombo", 0};

    // A subscriber hears the current value at once, then every change.
    Engine::ReactiveProperty<bool> IsUsingAvoidBurn{false};
    Engine::ReactiveProperty<bool> IsUsingDoubleCoin{false};
    Engine::ReactiveProperty<bool> IsUsingInstantCook{false};
    Engine::ReactiveProperty<bool> IsUsingHelper{false};
    Engine::ReactiveProperty<bool> IsUsingFreezeCombo{false};

    bool _isUsingLollipop = false;
    bool _isUsingCupCake = false;

    // Registered at wake, before any level object's first frame asks for it.
    void Awake() override;
    void OnDestroy() override;

    // The selection state of one of the five pre-level boosters; 0 for any other booster.
    int GetBoosterIsSelectedValue(Panterra::GameData::EBooster booster) const;
    // Writes the in-use flag of the five; other boosters are ignored.
    void SetBoosterIsUsingValue(Panterra::GameData::EBooster booster, bool isUsing);
    bool IsUsingLollipop() const { return _isUsingLollipop; }

private:
    const Panterra::GameData::StringIntSerialize* Selected(Panterra::GameData::EBooster booster) const;

public:
    // ---- the two boosters used inside a level (BoosterControllerUse.cpp) ------------------------------
    static constexpr float kLollipopSeconds = 15;
    static constexpr float kCupcakeFlight = 0.5f;
    static constexpr float kCupcakeHold = 0.3f;

    // The running lollipop, or none; in the level's timer list while it runs, so a pause holds it.
    std::shared_ptr<VeloraModule::Timer::Timer> _lollipopTimer;

    // The lollipop: every customer present gets full patience and is marked, a bottle stands at each
    // marker, and for 15 s of play nobody arrives, the marked customers lose no patience and stand still,
    // and the level clock and the trays' burning hold; the three icons take materialGray meanwhile. At its
    // end one customer is asked for per free place. False, with nothing changed, when nobody is in the
    // restaurant or a lollipop runs.
    bool UseLollipopBooster(Engine::Image* iconBackGround, Engine::Image* iconLollipo, Engine::Image* iconAmount,
                            const std::string& materialGray);
    // The cupcake: flies from the cupcake button to the standing customer with the least patience (the
    // first of equals), 0.3 s after landing fills its patience and cheers it. False when nobody stands or
    // a cupcake is in flight; true as soon as the flight begins. Its tween and timer are in the level's
    // pause lists.
    bool UseCupcakeBooster();

private:
    struct LollipopRun;
    struct CupcakeRun;
    std::shared_ptr<LollipopRun> lollipopRun_;
    std::shared_ptr<CupcakeRun> cupcakeRun_;
};
