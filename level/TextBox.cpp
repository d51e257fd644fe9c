/*
 * Fills the box's text through the language component beside it, which is added on first use, and
 * replaces the close button's release action.
 */
#include "level/TextBox.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"

void TextBox::Initialized(const std::string& key) {
    // The key is kept even when there is no text to show it on.
    keyContent = key;
    if (Engine::Text* text = content.Get()) {
        auto* localised = text->GetComponent<LanguageTextManager>();
        if (!localised) localised = text->gameObject().AddComponent<LanguageTextManager>();
        localised->SetLanguageId(key, contentMultilanguageParams);
    }
}

void TextBox::SetButtonAction(std::function<void()> actionClose) {
    if (actionClose && btnClose) btnClose->taskRelease = std::move(actionClose);
}

ENGINE_COMPONENT(TextBox)
