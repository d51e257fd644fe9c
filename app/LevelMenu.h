#pragma once
// The stand-in menu of the "menu" scene, until the road map: one button per level of the current
// country, copied from the scene's inactive `buttonTemplate` into `container` in rows of `columns`,
// each a MenuLevelButton of its restaurant and level with the level number as its label. The buttons
// are made once the country's data are loaded (a later frame while they load). At its start it credits
// what the last level carried (coins and diamonds of a win, or of a loss left through the map).
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {
class Text;
}
class LanguageTextManager;

class LevelMenu : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> buttonTemplate;  // holds a MenuLevelButton; a Text below it is the label
    Engine::Ref<Engine::GameObject> container;
    int columns = 10;
    Engine::Vector2 first{-450, 700};  // the first button's local position
    Engine::Vector2 step{100, -125};   // from one button to the next in a row, and from row to row
    // The lives ("♥ 3", "♥ ∞") and the countdown to the next one, the infinite-lives time or, at full
    // lives, the full-lives title; both optional.
    Engine::Ref<Engine::Text> livesText;
    Engine::Ref<LanguageTextManager> livesTime;
    ENGINE_FIELDS(LevelMenu, buttonTemplate, container, columns, first, step, livesText, livesTime)

    void Start() override;
    void Update() override;
    // The buttons made so far, in level order.
    std::size_t ButtonCount() const { return buttons_.size(); }

private:
    Engine::Task<> Build();
    std::vector<Engine::Ref<Engine::GameObject>> buttons_;
    std::string shownLives_, shownTime_;
};
