#pragma once
// A box's badge: the silver or gold badge of a restaurant and the player's stars in it. OK and exit hide
// the popup, then run the caller's action; the back key presses exit.
#include <functional>
#include <optional>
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

class PopupBadgeLevel : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<Panterra::Utility::BaseButton> buttonOk, buttonExit;
    Engine::Ref<LanguageTextManager> title, message;
    Engine::Ref<Engine::Image> iconBadge;
    ENGINE_FIELDS_BASE(PopupBadgeLevel, PopupBase, buttonOk, buttonExit, title, message, iconBadge)

    // The message's parameters, stored by the popup controller just before Initialized; none keeps the
    // template's message.
    Params messageMultilangueParams{};

    // What the last initialisation gave it.
    std::string keyTitle{};
    std::string keyMessage{};
    std::string iconBadgeName{};
    Action actionOk{};
    Action actionExit{};

    void SetMultiLanguageParam(Params messageParam) { messageMultilangueParams = std::move(messageParam); }
    virtual void Initialized(const std::string& keyTitle, const std::string& keyMessage, const std::string& iconBadge,
                             Action actionOk, Action actionExit);

private:
    std::optional<std::string> templateMessage_;
};
