#pragma once
// The lives button of the road map's user bar. Once the lives manager is ready it resolves the lives
// manager and the menu's controller; Display opens the get-more-lives popup, whose every way out closes
// all popups. The level buttons call Display when no life is left.
#include "engine/task/Task.h"
#include "foundation/button/BaseButton.h"

class RealMenuController;
namespace Quillmoor::Common {
class LivesManager;
}

class LifeButton : public Panterra::Utility::BaseButton {
public:
    static constexpr int DEFAULT_COST_REFILL = 50;

    Engine::Ref<Quillmoor::Common::LivesManager> livesManager;
    Engine::Ref<RealMenuController> _realMenuController;
    ENGINE_FIELDS_BASE(LifeButton, BaseButton)

    void Start() override;
    // The get-more-lives popup with PopupController::ResetPopup as its exit; nothing (logged) without a
    // lives manager or a popup controller.
    virtual void Display();

private:
    Engine::Task<> Bind();
};
