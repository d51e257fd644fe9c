#pragma once
#include "engine/core/GameObject.h"
#include "foundation/language/Language.h"

namespace Engine {
class Toggle;
}

// A toggle of the language popup: turning it on makes its language current and applies it (even when it
// is current already); turning it off does nothing.
class LanguageButton : public Engine::Component {
public:
    Language language = Language::English;
    Engine::Ref<Engine::Toggle> _toggle;
    ENGINE_FIELDS(LanguageButton, language)

    void Start() override;
};
