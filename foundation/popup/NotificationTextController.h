#pragma once
// Toasts: a short text that rises over the screen for 0.7 s under the overlay canvas and is destroyed. A
// toast asked for before the template is there waits for it. Registered at its first frame.
#include <string>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/Canvas.h"

class NotificationTextController : public Engine::Component {
public:
    static constexpr float RiseSeconds = 0.7f;

    Engine::Ref<Engine::Canvas> canvasCommon;
    Engine::Prefab NotificationTextPrefab;
    ENGINE_FIELDS(NotificationTextController, canvasCommon, NotificationTextPrefab)

    void Start() override;
    void OnDestroy() override;

    void ShowText(const std::string& text, int sortingOrder);
    void ReceiveNotificationTextPrefab(const Engine::Prefab& obj) { NotificationTextPrefab = obj; }
    // A new scene: the overlay canvas takes the main camera when it has none.
    void OnSceneLoaded();

private:
    Engine::Task<> Show(std::string text, int sortingOrder);
    Engine::Event<>::Id sceneLoadedId_ = 0;
};
