#pragma once
// The component beside every localised text: it holds a key and optional format parameters and shows the
// key's text in the current language, with the language's font and font material, whenever it is enabled,
// bound anew or told that the language changed. A missing key falls back to English, then to the key.
#include <string>
#include <vector>

#include "engine/assets/FontAsset.h"
#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {
class Text;
}

class LanguageTextManager : public Engine::Component {
public:
    std::string languageId;                // empty: not localised, only the font follows the language
    std::vector<Engine::FormatArg> param;  // none when empty: the text then shows its braces as they are
    Engine::Ref<Engine::Text> txTmpText;
    Engine::FontAsset _baseFont;
    std::string _baseMaterial;
    ENGINE_FIELDS(LanguageTextManager, languageId)

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Binds the key and parameters and refreshes.
    void SetLanguageId(const std::string& key, std::vector<Engine::FormatArg> params = {});
    // Shows txt as it is; only the font and material follow the language.
    void SetTextWithoutLanguageId(const std::string& txt);
    // The language changed: refreshes a localised text.
    void ResetText();
    // The refresh; it may end in a later frame when the texts are still loading. A newer refresh replaces
    // one still waiting.
    void SetText();
    // Waits until the language's fonts offer a material for the name, then uses it.
    void ChangeMaterial(const std::string& name);

private:
    void TakeText();
    void TakeBase();
    void ApplyFont();
    void Show(const std::string& text);
    Engine::Task<> Refresh();
    Engine::Task<> WaitForMaterial(std::string name);
    bool baseTaken_ = false;
    Engine::TaskHandle refresh_;
};
