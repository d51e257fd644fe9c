#pragma once
// The phone's back key (the escape key), handled in one place for the whole run. Released in a level it
// pauses a playing level or closes the top popup; on the start screen, the road map and the world map it
// closes the top popup or, with none open, asks whether to quit. Ignored while a single scene loads, while a
// tutorial step shows, and until the popup controller is registered. Kept across scene changes.
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

class PopupController;

class BackButtonController : public Engine::Component {
public:
    Engine::Ref<PopupController> _popupController;  // empty until the popup controller is registered

    void Start() override;
    void Update() override;

    void BackOnGamePlay();
    void BackOnOtherScene();

private:
    Engine::Task<> FindPopupController();
};
