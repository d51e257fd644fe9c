/*
 * Copies a toast from a template for each ShowText call, moves it and destroys it when the
 * movement ends. Each toast runs as its own task, so several can be on screen together, ordered by
 * the sortingOrder passed in. The controller registers with the service locator in Start and
 * leaves it in OnDestroy, and it listens for scene loads over the same span.
 */
#include "foundation/popup/NotificationTextController.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/NotificationText.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/tween/SequenceObservableExtensions.h"
#include "foundation/utility/UtilExtend.h"

void NotificationTextController::Start() {
    ServiceLocator::Instance().Register<NotificationTextController>(this);
    Engine::Ref<NotificationTextController> self(this);
    // Checking self keeps a late event from reaching a destroyed controller.
    sceneLoadedId_ = Engine::SceneManager::sceneLoaded.Subscribe([self](Engine::Scene&, Engine::LoadSceneMode) {
        if (self) self->OnSceneLoaded();
    });
}

void NotificationTextController::OnDestroy() {
    Engine::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedId_);
    ServiceLocator::Instance().Remove<NotificationTextController>(this);
}

void NotificationTextController::OnSceneLoaded() {
    VeloraModule::Utility::UtilExtend::UpdateCamera(canvasCommon.Get(), nullptr, {});
}

void NotificationTextController::ShowText(const std::string& text, int sortingOrder) {
    Engine::Run(Show(text, sortingOrder), this);
}

// The text is copied into the task because the wait for the template can outlast the caller's
// string.
Engine::Task<> NotificationTextController::Show(std::string text, int sortingOrder) {
    auto templateSet = Engine::WaitUntil([this] { return !NotificationTextPrefab.empty(); });
    co_await templateSet;
    Engine::GameObject* toast = nullptr;
    try {
        toast = Engine::Instantiate(NotificationTextPrefab, canvasCommon ? &canvasCommon->transform() : nullptr);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("toast: the template cannot be copied: ") + e.what());
        co_return;
    }
    // A template without a NotificationText still rises, with the text it came with.
    if (auto* view = toast->GetComponent<NotificationText>()) view->Initialized(text, sortingOrder);
    auto sequence = Panterra::Utility::SequenceExtension::CreateSequence(&toast->transform(), {0, 200, 0}, RiseSeconds,
                                                                         2, 0.5f, 1, Engine::Ease::InOutQuad,
                                                                         Panterra::GameData::ESequenceType::LocalMove);
    Engine::Ref<Engine::GameObject> toastRef(toast);
    SequenceObservableExtensions::PlayAsObservable(sequence)
        .Subscribe([](const Engine::SequenceRef&) {},
                   [toastRef] {
                       // The toast may already be gone, for example with its canvas, hence the
                       // check.
                       if (toastRef) Engine::Destroy(toastRef.Get());
                   })
        .AddTo(this);
}

ENGINE_COMPONENT(NotificationTextController)
