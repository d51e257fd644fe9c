/*
 * Runs a state machine by name: SetTrigger leaves names in a pending list, and Update spends one
 * on the first fitting transition or else moves the state's clock. Transitions, timed moves and
 * Play all go through Enter, which restarts the clock before StateEntered fires.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace Engine {

const AnimatorState* Animator::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    ++counts_[name];
    // A name waits at most once: set twice before a transition takes it, it causes one transition
    // while its count rises by two.
    if (!IsTriggerSet(name)) pending_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

int Animator::TriggerCount(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

void Animator::Play(const std::string& stateName) {
    if (!Find(stateName)) {
        LogError("Animator on '" + gameObject().name + "': no state '" + stateName + "'");
        return;
    }
    Enter(stateName);
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = Find(current_);
    // Not clamped: 3 seconds into a state of length 2 without a next state gives 1.5.
    return (s && s->length > 0) ? time_ / s->length : 0;
}

void Animator::Enter(const std::string& name) {
    current_ = name;
    time_ = 0;
    StateEntered.Invoke(current_);
}

// Going to the default state here raises no StateEntered.
void Animator::OnEnable() {
    current_ = defaultState;
    time_ = 0;
}

void Animator::Update() {
    // At most one transition a frame, the first in list order that matches a set trigger.
    for (auto& t : transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        if (!IsTriggerSet(t.trigger)) continue;
        ResetTrigger(t.trigger);
        Enter(t.to);
        return;
    }
    time_ += Time::deltaTime * speed;
    const AnimatorState* s = Find(current_);
    // Time past the end is dropped: at 0.52 of a 0.5 second state, the next one starts at 0, not
    // 0.02.
    if (s && s->length > 0 && time_ >= s->length && !s->next.empty()) Enter(s->next);
}

}  // namespace Engine
