#pragma once
// Probe components the engine's tests share: an owner that does nothing, a one-shot runner, and a recorder
// of lifecycle hooks that writes "<object>:<hook>" into one log the test reads and clears.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace EngineProbes {

// Owns subscriptions, routines and tweens for a test; no behaviour of its own.
class Owner : public Engine::Component {};

// Runs its action in the first Update that finds one set, then drops it.
class OnFirstUpdate : public Engine::Component {
public:
    std::function<void()> action;
    void Update() override {
        if (auto f = std::exchange(action, nullptr)) f();
    }
};

// The lifecycle hooks a HookRecorder can record, as bits.
namespace Hooks {
inline constexpr unsigned Awake = 1u << 0;
inline constexpr unsigned OnEnable = 1u << 1;
inline constexpr unsigned Start = 1u << 2;
inline constexpr unsigned Update = 1u << 3;
inline constexpr unsigned LateUpdate = 1u << 4;
inline constexpr unsigned OnDisable = 1u << 5;
inline constexpr unsigned OnDestroy = 1u << 6;
inline constexpr unsigned All = (1u << 7) - 1;
}  // namespace Hooks

// Records the hooks it is made with (all of them, unless a derived probe narrows the set) into `log`,
// shared by every recorder of the test binary. The callbacks run after the record.
class HookRecorder : public Engine::Component {
public:
    static inline std::vector<std::string> log;

    std::function<void(HookRecorder&)> onAwake;
    std::function<void(HookRecorder&)> onUpdate;
    std::function<void(HookRecorder&)> onDisable;

    explicit HookRecorder(unsigned recordedHooks = Hooks::All) : recorded_(recordedHooks) {}

    void Awake() override {
        Rec(Hooks::Awake, "Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Rec(Hooks::OnEnable, "OnEnable"); }
    void Start() override { Rec(Hooks::Start, "Start"); }
    void Update() override {
        Rec(Hooks::Update, "Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Rec(Hooks::LateUpdate, "LateUpdate"); }
    void OnDisable() override {
        Rec(Hooks::OnDisable, "OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override { Rec(Hooks::OnDestroy, "OnDestroy"); }

private:
    void Rec(unsigned hook, const char* what) {
        if (recorded_ & hook) log.push_back(name() + ":" + what);
    }
    unsigned recorded_;
};

}  // namespace EngineProbes
