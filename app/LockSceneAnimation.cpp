/*
 * Each enable picks the text key and starts one endless routine, which steps index through four
 * frames; the disable rewinds index and stops the routine, so the next enable begins at the blank
 * frame.
 */
#include "app/LockSceneAnimation.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"

void LockSceneAnimation::OnEnable() {
    PopupController* controller = FindService<PopupController>();
    key = controller ? controller->keyLoading : std::string(PopupController::DefaultKeyLoading);
    routine_ = Engine::Routines::Run(Animate(), this);
}

void LockSceneAnimation::OnDisable() {
    index = 0;
    Engine::Routines::Stop(routine_);
}

Engine::Task<> LockSceneAnimation::Animate() {
    while (true) {
        // The blanks in front grow with the dots: index 1 pairs space[2], one blank, with dots[1],
        // one dot and two blanks.
        if (loadingText)
            loadingText->SetLanguageId(
                key, {space[static_cast<std::size_t>(3 - index)], dots[static_cast<std::size_t>(index)]});
        // 3 wraps to 0, which keeps both subscripts within 0 to 3.
        index = (index + 1) % 4;
        auto second = Engine::Delay(1.0f);
        co_await second;
    }
}

ENGINE_COMPONENT(LockSceneAnimation)
