#pragma once
// A coin or diamond counter: while shown it follows its currency, counting from the shown value to the new
// one over `duration` whenever a currency changes. Hidden, it does not count; shown again, it shows the
// value as it is at once.
#include <cstdint>

#include "data/gamedata/ECurrency.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {
class Text;
}

namespace Panterra::UI {

class GuiUpdateValue : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;
    float duration = 1;
    Panterra::GameData::ECurrency currency = Panterra::GameData::ECurrency::Secondary;
    ENGINE_FIELDS(GuiUpdateValue, text, duration, currency)

    std::int64_t _curValue = 0;  // the value shown now

    // Shows the currency's value and follows its changes.
    void OnEnable() override;
    void OnDisable() override;
    // Stops a running count and, while shown, starts one to the currency's value.
    void UpdateValue();
    // The count: each frame the whole part (toward zero, in single precision) of S + (V - S) * t / duration,
    // the first frame S; from t >= duration exactly V.
    Engine::Task<> IeCountTo(std::int64_t target);

private:
    void Show(std::int64_t value);
    std::uint64_t subscription_ = 0;
    Engine::TaskHandle _disposable;
};

}  // namespace Panterra::UI
