/*
 * Fills the popup from one set of arguments and binds its two buttons and the back key through
 * PopupParts.
 */
#include "level/PopupOutOfGoal.h"

#include "engine/core/ComponentRegistrar.h"
#include "level/PopupParts.h"

void PopupOutOfGoal::Initialized(const std::string& keyTitle, const std::string& keyDescription,
                                 const std::string& keyName, const std::string& icon, int numberBooster,
                                 Action actionOk, Action actionExit) {
    // Copied before the moves below: both HideThen calls move the actions away, and Press then
    // reads the exit action from this copy.
    shown = {keyTitle, keyDescription, keyName, icon, numberBooster, actionOk, actionExit};
    PopupParts::Localise(title, keyTitle);
    PopupParts::Localise(description, keyDescription);
    PopupParts::Localise(name, keyName);
    // The parameter icon hides the field of the same name, hence this->.
    if (this->icon) this->icon->sprite = icon;
        // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    if (number) number->SetText("x" + std::to_string(numberBooster));
#pragma GCC diagnostic pop
    PopupParts::HideThen(*this, buttonOk, std::move(actionOk));
    PopupParts::HideThen(*this, buttonExit, std::move(actionExit));
    // With an exit button the passed action goes unused, since the press reaches the one bound
    // above.
    exitAction = PopupParts::Press(*this, buttonExit, shown.actionExit);
}

ENGINE_COMPONENT(PopupOutOfGoal)
