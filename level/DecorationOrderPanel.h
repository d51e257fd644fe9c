#pragma once
// A decoration that blinks on an order bubble: shown for 2 s with one of two sprites, then hidden for a
// drawn 5 to 9 s, and so on.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {
class Image;
}

class DecorationOrderPanel : public Engine::Component {
public:
    std::vector<std::string> orderPanels;  // two sprites: even draws take the first, odd ones the second
    Engine::Ref<Engine::Image> spriteOrder;
    ENGINE_FIELDS(DecorationOrderPanel, orderPanels, spriteOrder)

    int rd = 0;  // the current pause, seconds

    static constexpr float kShownTime = 2;

    void Start() override;

private:
    void Show();
    Engine::Task<> Blink();
};
