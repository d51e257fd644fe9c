#pragma once
// Offers an owned support booster ("x" and the count held) when a level fell short. OK and exit hide the
// popup, then run their action; the back key presses exit. Every text, picture and button may be missing
// from a template: what is missing is skipped.
#include <functional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupBase.h"

class PopupOutOfGoal : public PopupBase {
public:
    Engine::Ref<Engine::Text> title, description, name, number;  // the three keys are localised
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk, buttonExit;
    ENGINE_FIELDS(PopupOutOfGoal, canvasPopup, title, description, name, number, icon, buttonOk, buttonExit)

    // What the last initialisation gave it.
    struct Shown {
        std::string keyTitle, keyDescription, keyName, icon;
        int numberBooster = 0;
        Action actionOk, actionExit;
    } shown;

    virtual void Initialized(const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                             const std::string& icon, int numberBooster, Action actionOk, Action actionExit);
};
