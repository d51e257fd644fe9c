#pragma once
// The restaurant's closed and open tag. The open animation ends with its "end_open" event, at which the
// tag hides itself; the closed tag stays until the next opening.
#include <string>

#include "engine/task/Task.h"
#include "foundation/animation/AnimationController.h"

class CloseTagAnimationController : public AnimationController {
public:
    std::string CloseAnimName = "close";
    std::string OpenAnimName = "open";
    ENGINE_FIELDS_BASE(CloseTagAnimationController, AnimationController, CloseAnimName, OpenAnimName)

    static constexpr const char* onEndOpenEventName = "end_open";

    void OnEnable() override;
    void OnDisable() override;
    void HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) override;

    // A close animation already playing goes on rather than starting again: the level asks for it at
    // every clock update of its last eighth second.
    void PlayCloseAnimation();
    void PlayOpenAnimation();

private:
    Engine::Task<> ListenWhenReady();
    bool listening_ = false;
};
