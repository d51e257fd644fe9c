#pragma once
// One food or machine on a restaurant's upgrade board. GetData reads it from the open board's lists and the
// player's levels and redraws it: the lock box while the player owns no level of it, else the picture of
// its level and the price of the next one (the maximum tag at the top level). A tap opens the lock notice,
// the top-level information or the confirmation; a confirmed purchase is paid in coins, or the missing
// coins in diamonds (one per 10 coins, rounded up), and everything it changes lands in one save.
#include <cstdint>
#include <string>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/task/Task.h"
#include "foundation/button/BaseButton.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class RealMenuController;
class PopupController;
class PopupUpgrade;
struct IdentifiSpriteData;

class UpgradeItemBase : public Panterra::Utility::BaseButton {
public:
    Engine::Ref<Engine::GameObject> boxLock;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> tag;  // the price's background: locked, price or maximum look
    Engine::Ref<Engine::GameObject> priceObject;
    Engine::Ref<Engine::GameObject> recommendTag;
    Engine::Ref<Engine::Image> coinIcon;
    Engine::Ref<Engine::Text> txtPrice;
    ENGINE_FIELDS_BASE(UpgradeItemBase, BaseButton, boxLock, icon, tag, priceObject, recommendTag, coinIcon, txtPrice)

    Panterra::GameData::StringIntSerialize userItemData;  // the saved entry
    Engine::Ref<RealMenuController> menuController;       // none in a level or the stand-in menu
    Engine::Ref<PopupController> popupController;
    std::vector<std::string> imageLevelArray;  // a picture per level
    bool isUnlocked = false;
    bool isMaxLevel = false;
    int itemLevelUnlock = 0;  // the map level at which the item is reached
    int currentLevel = 0;
    std::vector<int> priceUpgrade;  // the price of every step
    std::vector<int> recommendPriority;
    std::vector<int> levelRecommend;
    bool isFood = true;
    std::string type;  // the EFood or EMachine name

    int CurrentLevel() const { return currentLevel; }
    bool IsUnlocked() const { return isUnlocked; }
    bool IsMaxLevel() const { return isMaxLevel; }
    // The price of the next level; 0 when there is none.
    int CurrentPrice() const;

    // Keeps both and reads the item.
    void initialize(RealMenuController* realMenuController, PopupController* popupController);
    // Reads the item from the open board and the player data and redraws it.
    virtual void GetData() {}
    void Refresh() { GetData(); }
    void TaskOnRelease() override;
    // Raises the level by one and stores it, redraws, marks the menu's upgradedItem, saves (cloud too) and
    // picks the recommendation again. Subclasses add the levels that follow this one, inside the same save.
    virtual void UpgradeItem(const std::string& type, bool isFood);
    // The confirmation's upgrade action: coins when they suffice, else the not-enough-coins popup.
    void UpgradeByCoin();
    // Pays with every coin up to the price plus `gem` diamonds. The figures are worked out again from the
    // balance now: more diamonds than `gem` shows the not-enough popup again and takes nothing; too few
    // diamonds opens the diamond shop and takes nothing.
    void UpgradeByGem(std::int64_t gem);
    void CloseConfirmUpgrade();
    void SetRecommendTagActive(bool isActive);
    int GetRecommendPriority() const;
    int GetRecommendLevel() const;

    // Diamonds for the coins missing: (price - coins) / 10 rounded up, 0 when the coins suffice.
    static std::int64_t DiamondPrice(std::int64_t coins, std::int64_t price);
    // The open upgrade board (the menu's, or the popup controller's stand-in slot); none when not built.
    static PopupUpgrade* Board();
    // The open board's property icon `index`; "" without a board or such an icon.
    static std::string BoardIcon(std::size_t index);
    // values[i], or the nearest entry for an index outside; T{} for no values.
    template <class T>
    static T Near(const std::vector<T>& values, int i) {
        if (values.empty()) return T{};
        if (i < 0) return values.front();
        if (i >= static_cast<int>(values.size())) return values.back();
        return values[static_cast<std::size_t>(i)];
    }

protected:
    // What a tap shows: the title key and the step values for the popups.
    virtual std::string Title() const { return type; }
    virtual std::vector<int> Profits() const { return {}; }
    virtual std::vector<int> Amounts() const { return {}; }
    virtual std::vector<float> TimeCooks() const { return {}; }
    // Opens the confirmation (or the top-level popup).
    void OpenConfirmation();

    // The saved entry of `type` in `list`; none when the player owns no level of it.
    static const Panterra::GameData::StringIntSerialize* SavedEntry(
        const std::vector<Panterra::GameData::StringIntSerialize>& list, const std::string& type);
    // The pictures of id `id` in `set`; none without them.
    static std::vector<std::string> Pictures(const IdentifiSpriteData* set, int id);

    // What a food and a machine item read alike: the board's record named `name` into `data` (logged when the
    // board holds none), the player's saved level of it, and its steps' prices and recommendations, the
    // recommended level read through `recommendLevel` (the two step records spell it apart).
    template <class Record, class Step>
    void ReadItem(const std::string& name, bool isFood, const std::vector<Record>* records, Record& data,
                  const std::vector<Panterra::GameData::StringIntSerialize>& saved, const IdentifiSpriteData* pictures,
                  int pictureId, int Step::*recommendLevel) {
        bool found = false;
        if (records)
            for (const Record& r : *records)
                if (r.type == name) {
                    data = r;
                    itemLevelUnlock = r.levelUnlock;
                    found = true;
                    break;
                }
        if (!found) ReportMissingRecord(name, isFood);
        type = name;
        const auto* entry = SavedEntry(saved, name);
        CheckItemUnlocked(entry != nullptr);
        if (!entry) return;
        userItemData = *entry;
        std::vector<int> prices, priorities, levels;
        for (const Step& step : data.upgrade) {
            prices.push_back(step.price);
            priorities.push_back(step.recommendPriority);
            levels.push_back(step.*recommendLevel);
        }
        SetValue(name, isFood, entry->value, Pictures(pictures, pictureId), std::move(prices), std::move(priorities),
                 std::move(levels));
        ShowInfo(imageLevelArray, priceUpgrade);
    }
    static void ReportMissingRecord(const std::string& name, bool isFood);

    void CheckItemUnlocked(bool unlocked);
    void SetValue(const std::string& type, bool isFood, int currentLevel, std::vector<std::string> imageLevelArray,
                  std::vector<int> priceUpgrade, std::vector<int> recommendPriority, std::vector<int> levelRecommend);
    void ShowInfo(const std::vector<std::string>& imageLevelArray, const std::vector<int>& priceArray);
    void SetImage(const std::vector<std::string>& imageLevelArray);
    void SetPriceTag(const std::vector<int>& priceArray);
    // The entry of `values` for the current level (index level - 1), the nearest one when the saved level
    // lies outside (logged once per item); 0 for none.
    template <class T>
    T AtLevel(const std::vector<T>& values, const char* what) const;

private:
    static Engine::Task<> AskAgainLater(Engine::Ref<UpgradeItemBase> self);
    mutable bool loggedOutside_ = false;
};
