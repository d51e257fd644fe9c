#pragma once
// The booster service: the booster table and which boosters it unlocks, the selection state of the
// pre-level boosters and their in-use flags (read by the kitchen, the combo meter and the level
// controller), and the two offers that sell boosters: a pack for diamonds, and one support booster to go on
// with a level that fell short. Found in the long-lived table. It comes with the road map's scene (or with
// the level starter when a level starts without one), lives through the level and its replays, and is
// destroyed on the way back to the map; the next one starts with every state at 0.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/gamedata/BoosterBase.h"
#include "data/gamedata/EBooster.h"
#include "data/gamedata/StringData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"

class BridgeDataHandle;
namespace Engine {
class Image;
}
namespace Panterra::Shop {
struct BoosterItemData;
}
namespace VeloraModule::Timer {
class Timer;
}

class BoosterController : public Engine::Component {
public:
    using Action = std::function<void()>;
    using EBooster = Panterra::GameData::EBooster;

    // The purchase packs: a JSON array of BoosterItemData kept as text.
    VeloraModule::DataStorage::StringData boosterIAPData;
    ENGINE_FIELDS(BoosterController, boosterIAPData)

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

    // Raised (booster, isUsing) whenever a selection state is written.
    Engine::Event<EBooster, bool> onBoosterUsing;

    bool _isUsingLollipop = false;
    bool _isUsingCupCake = false;

    // Registered at wake, before any level object's first frame asks for it.
    void Awake() override;
    // Resolves the bridge data and reads the booster table.
    void Start() override;
    void OnDestroy() override;

    // The pictures and the booster table (nullptr when none is registered).
    ::BridgeDataHandle* BridgeDataHandle();
    // The booster table, read on first use; a table that does not read is logged and gives no rows.
    const std::vector<Panterra::GameData::BoosterBase>& BoosterBases();
    const VeloraModule::DataStorage::StringData& BoosterIAPData() const { return boosterIAPData; }

    // Outside NewYork every booster is unlocked. In NewYork the cupcake is unlocked from the row's
    // levelUnlock tickets of the country on, every other booster from that highest reached map level on.
    // A booster without a row is logged and counts from 0.
    bool IsBoosterUnlocked(EBooster boosterType);
    // The country's tickets reach the row's levelUnlock, or the country is not NewYork.
    bool IsBoosterUnlockedByTicket(EBooster boosterType);
    int TicketToUnlockBooster(EBooster boosterType);
    int LevelToUnlockBooster(EBooster boosterType);
    // The first row of that booster; nullptr without one.
    const Panterra::GameData::BoosterBase* BoosterData(EBooster boosterType);
    // The row's description key; "" without a row.
    std::string GetBoosterDescription(EBooster eBooster);

    // The selection state of one of the five pre-level boosters; 0 for any other booster.
    int GetBoosterIsSelectedValue(EBooster booster) const;
    // Stores the state of one of the five (others are not stored). Going to 2 raises the in-use flag and
    // onBoosterUsing(true) and takes one booster from the stock (which saves); any other value lowers the
    // flag and raises onBoosterUsing(false), and returns nothing to the stock.
    void SetBoosterIsSelectedValue(EBooster booster, int value);
    // Play (or the pause popup's Continue): every chosen pre-level booster goes into use.
    void SetBoosterIsSelectedValue();
    // Writes the in-use flag of the five; other boosters are ignored.
    void SetBoosterIsUsingValue(EBooster booster, bool isUsing);
    // Every pre-level booster back to 0; nothing returns to the stock. The level end calls it, so a booster
    // in use lasts one level.
    void ResetBoosterIsSelectedValue();
    bool IsUsingLollipop() const { return _isUsingLollipop; }

    // The purchase offer of the booster's first pack row: Buy adds the pack to the stock, takes its cost in
    // diamonds, plays the fly-in (without crediting again), closes and runs actionOk; too few diamonds go to
    // the diamond shop, whose exit opens the offer again; exit closes and runs actionCancel. Without a pack
    // row nothing opens and actionCancel runs at once (a paused level must not stay paused).
    void ShowPopupConfirmBuyBooster(EBooster booster, const std::string& boosterSprite, Action actionOk,
                                    Action actionCancel);
    // The same for a booster button: its count is refreshed after actionOK. Any button with Booster() and
    // ShowBoosterValue() will do.
    template <class Button>
    requires requires(Button& b) {
        b.Booster();
        b.ShowBoosterValue();
    }
    void ShowPopupConfirmBuyBooster(Button* boosterButton, const std::string& boosterSprite, Action actionOK,
                                    Action actionCancel) {
        if (!boosterButton) return;
        Engine::Ref<Button> button(boosterButton);
        ShowPopupConfirmBuyBooster(
            boosterButton->Booster(), boosterSprite,
            [button, actionOK = std::move(actionOK)] {
                if (actionOK) actionOK();
                if (button) button->ShowBoosterValue();
            },
            std::move(actionCancel));
    }

    // The continue offer of a support booster (BonusTime, BonusCustomer, SecondChance) for a level that
    // fell short; mission is the failed sub-mission's EMission name or "". With the booster in stock the
    // out-of-goal popup offers it (actionOk takes it from the stock itself). Without, the support-booster
    // popup sells one for 35 diamonds or a rewarded ad ("Second_Chance"; the ad button hides once the
    // level's saveMeOptionCount reaches "SAVE_ME_OPTION"); paying puts one into the stock and runs actionOk;
    // closing, or an ad that was not watched, runs actionCancel.
    void A(::BridgeDataHandle* bridgeDataHandle, EBooster booster, const std::string& mission,
           const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName, Action actionOk,
           Action actionCancel);
    void ShowContinueOffer(::BridgeDataHandle* bridgeDataHandle, EBooster booster, const std::string& mission,
                           const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                           Action actionOk, Action actionCancel) {
        A(bridgeDataHandle, booster, mission, keyTitle, keyDescription, keyName, std::move(actionOk),
          std::move(actionCancel));
    }

    static constexpr int SupportBoosterCost = 35;

private:
    struct SupportOffer;
    const Panterra::GameData::StringIntSerialize* Selected(EBooster booster) const;
    Panterra::GameData::StringIntSerialize* Selected(EBooster booster);
    std::vector<Panterra::Shop::BoosterItemData> BoosterPacks() const;
    void OpenPurchase(const Panterra::Shop::BoosterItemData& pack, const std::string& boosterSprite, Action actionOk,
                      Action actionCancel);
    void OpenSupportOffer(const SupportOffer& offer);
    void WatchAdForSupport(const SupportOffer& offer);
    void SupportAdResult(const SupportOffer& offer, bool watched);
    std::string BoosterSprite(EBooster booster);

    Engine::Ref<::BridgeDataHandle> _bridgeDataHandle;
    std::vector<Panterra::GameData::BoosterBase> _boosterBases;
    bool tableRead_ = false;

public:
    // ---- the two boosters used inside a level (BoosterControllerUse.cpp) ------------------------------
    static constexpr float kLollipopSeconds = 15;
    static constexpr float kCupcakeFlight = 0.5f;
    static constexpr float kCupcakeHold = 0.3f;

    // The picker's tooltip template.
    Engine::Prefab textBox{"prefabs/TextBox"};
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
