#pragma once
// The level's pause: the title keyLevel with levelMultilanguageParams, the restaurant's two decorations as
// soon as the level holds them, and the booster picker, so boosters can be put into use mid-level.
// Continue (also the back key) hides the popup, runs actionContinue and then takes the ticked boosters into
// use; Back to map runs actionBackToMap. Each initialisation rebinds the buttons.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/task/Task.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}
class BoosterPopupController;

class PopupPauseInGame : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<Engine::Text> level;  // the title, with a LanguageTextManager beside it
    Engine::Ref<Panterra::Utility::BaseButton> buttonContinue;
    Engine::Ref<Panterra::Utility::BaseButton> buttonBackToMap;
    Engine::Ref<BoosterPopupController> boosterPopupController;  // the embedded picker
    Engine::Ref<Engine::Image> decoLeft;
    Engine::Ref<Engine::Image> decoRight;
    ENGINE_FIELDS_BASE(PopupPauseInGame, PopupBase, level, buttonContinue, buttonBackToMap, boosterPopupController,
                       decoLeft, decoRight)

    // What the last initialisation gave it.
    Params levelMultilanguageParams{};
    std::string restaurant{};
    std::string keyLevel{};
    Action actionContinue{};
    Action actionBackToMap{};

    void SetMultilanguageParam(Params levelParams) { levelMultilanguageParams = std::move(levelParams); }
    virtual void Initialized(const std::string& restaurant, const std::string& keyLevel, Action actionContinue,
                             Action actionBackToMap);
    // Waits, a frame at a time, until the running level holds its pause pictures, then shows them (moved and
    // enlarged in FineDining). A later initialisation replaces a wait still under way.
    Engine::Task<> LoadDecosSprites(std::string restaurant);

private:
    Engine::TaskHandle decoLoad_;
};
