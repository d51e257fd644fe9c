/*
 * Shows a currency as text and counts to its new value when the change event fires. OnEnable shows
 * the value and subscribes, UpdateValue replaces a running count, and OnDisable ends both. Show
 * records each displayed number in _curValue, so an interrupted count continues from what is on
 * screen.
 */
#include "map/GuiUpdateValue.h"

#include <string>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using Panterra::UserData::UserDatabaseController;

namespace Panterra::UI {

namespace {
std::int64_t Current(Panterra::GameData::ECurrency currency) {
    // Without a current player the counter reads 0 instead of asking the database.
    return Panterra::UserData::MainPlayerData::currentPlayer ? UserDatabaseController::GetCurrencyValue(currency) : 0;
}
}  // namespace

void GuiUpdateValue::Show(std::int64_t value) {
    _curValue = value;
    if (text) text->SetText(std::to_string(value));
}

void GuiUpdateValue::OnEnable() {
    Show(Current(currency));
    Engine::Ref<GuiUpdateValue> self(this);
    subscription_ = UserDatabaseController::OnCurrencyValueChange.Subscribe([self] {
        if (self) self->UpdateValue();
    });
}

void GuiUpdateValue::OnDisable() {
    if (subscription_) UserDatabaseController::OnCurrencyValueChange.Unsubscribe(subscription_);
    subscription_ = 0;
    _disposable.Cancel();
}

void GuiUpdateValue::UpdateValue() {
    _disposable.Cancel();
    if (!gameObject().activeInHierarchy()) return;
    _disposable = Engine::Run(IeCountTo(Current(currency)), this);
}

Engine::Task<> GuiUpdateValue::IeCountTo(std::int64_t target) {
    const std::int64_t start = _curValue;
    float t = 0;
    while (t < duration) {
        // From 100 to 200 with a duration of 1, t = 0.25 shows 125. A duration of 0 skips the loop
        // and shows the target at once.
        const float v = static_cast<float>(start) + static_cast<float>(target - start) * t / duration;
        Show(static_cast<std::int64_t>(v));
        co_await Engine::NextFrame();
        t += Engine::Time::deltaTime;
    }
    Show(target);
}

}  // namespace Panterra::UI

ENGINE_COMPONENT(Panterra::UI::GuiUpdateValue)
