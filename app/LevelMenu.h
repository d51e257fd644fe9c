#pragma once
// The stand-in menu of the "menu" scene, until the road map: one button per level of the current
// country, copied from the scene's inactive `buttonTemplate` into `container` in rows of `columns`,
// each a MenuLevelButton of its restaurant and level with the level number as its label. The buttons
// are made once the country's data are loaded (a later frame while they load).
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

class LevelMenu : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> buttonTemplate;  // holds a MenuLevelButton; a Text below it is the label
    Engine::Ref<Engine::GameObject> container;
    int columns = 10;
    Engine::Vector2 first{-450, 700};  // the first button's local position
    Engine::Vector2 step{100, -125};   // from one button to the next in a row, and from row to row
    ENGINE_FIELDS(LevelMenu, buttonTemplate, container, columns, first, step)

    void Start() override;
    // The buttons made so far, in level order.
    std::size_t ButtonCount() const { return buttons_.size(); }

private:
    Engine::Task<> Build();
    std::vector<Engine::Ref<Engine::GameObject>> buttons_;
};
