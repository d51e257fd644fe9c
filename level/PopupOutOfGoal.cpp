#include "level/PopupOutOfGoal.h"

#include "engine/core/ComponentRegistrar.h"
#include "level/PopupParts.h"

void PopupOutOfGoal::Initialized(const std::string& keyTitle, const std::string& keyDescription,
                                 const std::string& keyName, const std::string& icon, int numberBooster,
                                 Action actionOk, Action actionExit) {
    shown = {keyTitle, keyDescription, keyName, icon, numberBooster, actionOk, actionExit};
    PopupParts::Localise(title, keyTitle);
    PopupParts::Localise(description, keyDescription);
    PopupParts::Localise(name, keyName);
    if (this->icon) this->icon->sprite = icon;
    if (number) number->SetText("x" + std::to_string(numberBooster));
    PopupParts::HideThen(*this, buttonOk, std::move(actionOk));
    PopupParts::HideThen(*this, buttonExit, std::move(actionExit));
    exitAction = PopupParts::Press(*this, buttonExit, shown.actionExit);
}

ENGINE_COMPONENT(PopupOutOfGoal)
