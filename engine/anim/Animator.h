#pragma once
// A small state machine driven by named triggers (the order panel and tray containers pop on "scale").
// A trigger stays set until a transition from the current state (or from any state) takes it. A state with
// a length moves on to its `next` state when that time has passed.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {

struct AnimatorState {
    std::string name;
    float length = 0;  // seconds; 0 stays until a transition
    std::string next;
    ENGINE_FIELDS(AnimatorState, name, length, next)
};

struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string trigger;
    std::string to;
    ENGINE_FIELDS(AnimatorTransition, from, trigger, to)
};

class Animator : public Component {
public:
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    float speed = 1;
    ENGINE_FIELDS(Animator, defaultState, states, transitions, speed)

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // How many times the trigger was set since the animator woke.
    int TriggerCount(const std::string& name) const;

    // Jumps to a state by name (an unknown one is logged and ignored).
    void Play(const std::string& stateName);
    const std::string& CurrentStateName() const { return current_; }
    float StateTime() const { return time_; }
    // Time in the state over its length (0 for a state without one).
    float NormalizedTime() const;

    Event<const std::string&> StateEntered;

    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* Find(const std::string& name) const;
    void Enter(const std::string& name);
    std::string current_;
    float time_ = 0;
    std::vector<std::string> pending_;
    std::map<std::string, int> counts_;
};

}  // namespace Engine
