#pragma once
// A tooltip box: a localised content text and a close button. The parameters come first, then the key.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"

namespace Engine {
class Text;
}
namespace Panterra::Utility {
class BaseButton;
}

class TextBox : public Engine::Component {
public:
    using Params = std::vector<Engine::FormatArg>;

    Engine::Ref<Engine::Text> content;  // with a LanguageTextManager beside it
    Engine::Ref<Panterra::Utility::BaseButton> btnClose;
    ENGINE_FIELDS(TextBox, content, btnClose)

    Params contentMultilanguageParams;
    std::string keyContent;  // the key last shown

    void SetMultilanguageParams(Params contentParams) { contentMultilanguageParams = std::move(contentParams); }
    // The content from keyContent with the stored parameters.
    void Initialized(const std::string& keyContent);
    // The close button runs actionClose; none given leaves the button as it is.
    void SetButtonAction(std::function<void()> actionClose);
};
