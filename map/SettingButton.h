#pragma once
// The menu's settings button: a tap opens the settings popup with the music and effects switches as
// stored; its close and its account button release the popup stack.
#include "foundation/button/BaseButton.h"

class RealMenuController;

class SettingButton : public Panterra::Utility::BaseButton {
public:
    Engine::Ref<RealMenuController> realMenuController;
    ENGINE_FIELDS_BASE(SettingButton, BaseButton, realMenuController)

    void TaskOnRelease() override;
};
