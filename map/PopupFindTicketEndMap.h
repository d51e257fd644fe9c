#pragma once
// The end of a country's road: the tickets still missing for the next country. OK and exit hide the popup,
// then run the caller's action; the back key presses exit, as on the other road map popups (running the
// exit action alone would take the popup off the stack and leave it on screen with live buttons).
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
}
namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

class PopupFindTicketEndMap : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk, buttonExit;
    Engine::Ref<LanguageTextManager> message, buttonOkText, textChef, textWish, textGift, textLong;
    Engine::Ref<Engine::Image> imageEndMap;
    ENGINE_FIELDS_BASE(PopupFindTicketEndMap, PopupBase, buttonOk, buttonExit, message, buttonOkText, textChef,
                       textWish, textGift, textLong, imageEndMap)

    // What the last initialisation gave it.
    std::string keyMessage1{};
    std::string keyMessage2{};
    std::string keyMessage3{};
    std::string keyMessage4{};
    std::string imageEndMapName{};
    std::int64_t current{};
    int target{};
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyMessage1, const std::string& keyMessage2,
                             const std::string& keyMessage3, const std::string& keyMessage4,
                             const std::string& imageEndMap, std::int64_t current, int target, Action actionOk,
                             Action actionExit);
};
