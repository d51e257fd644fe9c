#pragma once
// The animated "loading" text of the data-loading lock: while enabled, every second from the start, it shows
// the popup controller's loading key with blanks and dots that keep its width ("   ", ".  ", ".. ", "...").
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/language/LanguageTextManager.h"

class LockSceneAnimation : public Engine::Component {
public:
    static constexpr std::array<const char*, 4> dots{"   ", ".  ", ".. ", "..."};
    static constexpr std::array<const char*, 4> space{"   ", "  ", " ", ""};

    Engine::Ref<LanguageTextManager> loadingText;
    ENGINE_FIELDS(LockSceneAnimation, loadingText)

    std::string key;
    int index = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> Animate();
    Engine::TaskHandle routine_;
};
