#pragma once
// The road map's ticket and badge popups, opened through the popup controller's openers in the catalogue's
// bare world (a player, the popup system with its dim, a menu controller with its slots, the language
// service in English), with readers of what a popup shows and a recorder for the callers' actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "tests/app/popup/CatalogueFixture.h"

namespace RoadPopupTesting {

using Steps = std::vector<std::string>;

class RoadPopupRig : public PopupTesting::CatalogueRig {
public:
    // The text a localised or plain text shows; "<none>" without one.
    static std::string Shown(const Engine::Ref<LanguageTextManager>& t) {
        return t && t->txTmpText ? t->txTmpText->text : "<none>";
    }
    static std::string Shown(const Engine::Ref<Engine::Text>& t) { return t ? t->text : "<none>"; }
    static std::string Picture(const Engine::Ref<Engine::Image>& i) { return i ? i->sprite : "<none>"; }

    // A caller's action: records its name and, as the road map's callers do, takes the popup off the stack.
    PopupController::Action Caller(const std::string& name) {
        return [this, name] {
            steps.push_back(name);
            controller->ReleaseStack();
        };
    }
    // Lets the scale-in end, so that the back key acts.
    void Settle() { world.RunFor(0.4f); }
    void BackKey() {
        controller->CloseLatestPopup();
        world.RunFor(0.4f);
    }
    static bool Shows(const PopupBase* p) { return p && p->gameObject().activeSelf(); }

    Steps steps;
};

}  // namespace RoadPopupTesting
