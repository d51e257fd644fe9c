/*
 * Fills the menu with level buttons and keeps the lives display current. Start credits the carried
 * reward and then launches Build, which waits for the MenuController, flattens the levels of its
 * restaurants into one sorted list and makes a button for each entry. Update works apart from
 * that: it polls the LivesManager each frame and touches just the two lives texts, so they are
 * right even while Build is still waiting.
 */
#include "app/LevelMenu.h"

#include <algorithm>
#include <string>

#include "app/MenuLevelButton.h"
#include "data/MenuController.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "retention/LivesManager.h"

ENGINE_COMPONENT(LevelMenu)

void LevelMenu::Start() {
    // What the last level carried is credited here until the road map's flights do it.
    if (Panterra::UserData::MainPlayerData::currentPlayer) {
        // A credit that throws is logged and dropped here, so the buttons are still built.
        try {
            Panterra::UserData::UserDatabaseController::CreditCarriedReward();
        } catch (const std::exception& e) {
            Engine::LogError(std::string("LevelMenu: the carried reward: ") + e.what());
        }
    }
    Engine::Run(Build(), this);
}

void LevelMenu::Update() {
    auto* lives = FindService<Quillmoor::Common::LivesManager>();
    if (!lives) return;
    std::string count = "\u2665 " + lives->LivesText();
    // The text is set on a change only; the remembered string advances even when there is no text
    // to show it.
    if (livesText && count != shownLives_) livesText->SetText(count);
    shownLives_ = std::move(count);
    std::string time = lives->RemainingTimeString();
    if (livesTime && time != shownTime_) {
        // At full lives it is the title's language key; otherwise the time itself.
        if (lives->HasMaxLives() && !lives->HasInfiniteLives()) livesTime->SetLanguageId(time);
        else livesTime->SetTextWithoutLanguageId(time);
    }
    shownTime_ = std::move(time);
}

Engine::Task<> LevelMenu::Build() {
    auto* menu = FindService<Panterra::Controller::MenuController>();
    if (!menu) {
        Engine::LogError("LevelMenu: no country data service; the menu stays empty");
        co_return;
    }
    // The coroutine sleeps across frames, so it holds a Ref instead of the raw pointer. The wait
    // also ends when the controller goes away, which the next test catches.
    Engine::Ref<Panterra::Controller::MenuController> menuRef = menu;
    co_await Engine::WaitUntil([menuRef] { return !menuRef || menuRef->IsDataLoaded(); });
    if (!menuRef || !buttonTemplate || !container) {
        Engine::LogError("LevelMenu: no country data, button template or container; the menu stays empty");
        co_return;
    }
    struct Entry {
        std::string restaurant;
        int level;
    };
    std::vector<Entry> levels;
    for (const auto& r : menuRef->restaurantDatas)
        for (const auto& l : r.levels) levels.push_back({r.type, l.level});
    // Stable, so restaurants sharing a level number keep their order in the data.
    std::stable_sort(levels.begin(), levels.end(), [](const Entry& a, const Entry& b) { return a.level < b.level; });

    // At least one per row, since the count divides below.
    const int perRow = std::max(1, columns);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Engine::GameObject* copy = Engine::Instantiate(*buttonTemplate, &container->transform());
        // With 10 columns, index 23 gives column 3, row 2; with the default first and step that is
        // (-150, 450).
        const int column = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        copy->name = "Level" + std::to_string(levels[i].level);
        copy->transform().localPosition = {first.x + step.x * static_cast<float>(column),
                                           first.y + step.y * static_cast<float>(row), 0};
        if (auto* button = copy->GetComponent<MenuLevelButton>()) {
            button->restaurant = levels[i].restaurant;
            button->level = levels[i].level;
        }
        if (auto* label = copy->GetComponentInChildren<Engine::Text>(true))
            label->SetText(std::to_string(levels[i].level));
        // Switched on last, when restaurant, level and label are already set.
        copy->SetActive(true);
        buttons_.emplace_back(copy);
    }
}
