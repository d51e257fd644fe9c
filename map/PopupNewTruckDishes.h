#pragma once
// A new restaurant's dishes and the infinite lives that come with it, opened by its upgrade button. OK and
// exit hide the popup, then run the caller's action; the back key presses exit.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
}
namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

class PopupNewTruckDishes : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<Panterra::Utility::BaseButton> buttonOk, buttonExit;
    Engine::Ref<LanguageTextManager> message, textNewTruck, valueLive;
    Engine::Ref<Engine::Image> imageNewTruck;
    ENGINE_FIELDS_BASE(PopupNewTruckDishes, PopupBase, buttonOk, buttonExit, message, textNewTruck, valueLive,
                       imageNewTruck)

    // The message's parameters, stored by the popup controller just before Initialized.
    Params messageMultilangueParams{};

    // What the last initialisation gave it.
    std::string keyMessage{};
    std::string keyNewTruck{};
    std::string imageNewTruckName{};
    int liveMinutes{};
    Action actionOk{};
    Action actionExit{};

    void SetMultiLanguageParam(Params messageParam) { messageMultilangueParams = std::move(messageParam); }
    // valueLive in minutes: written only when above 0.
    virtual void Initialized(const std::string& keyMessage, const std::string& keyNewTruck,
                             const std::string& imageNewTruck, int valueLive, Action actionOk, Action actionExit);
};
