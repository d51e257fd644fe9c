#pragma once
// Why an upgrade is locked: keyMessage with the parameters of messageMultilanguageParams. OK and the back
// key hide it and run actionOk.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

class PopupUpgradeLock : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<LanguageTextManager> message;
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk;
    ENGINE_FIELDS_BASE(PopupUpgradeLock, PopupBase, message, buttonOk)

    // What the last initialisation gave it.
    Params messageMultilanguageParams{};
    std::string keyMessage{};
    Action actionOk{};

    void SetMultilanguageParams(Params messageParams) { messageMultilanguageParams = std::move(messageParams); }
    virtual void Initialized(const std::string& keyMessage, Action actionOk);
};
