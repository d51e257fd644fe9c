/*
 * Wraps one Sequence per delayed call or move and hands out an integer id for it. Each start goes
 * through Track, which stores the sequence's handle under the next id and erases the entry from
 * OnKill. Cancel and IsTweening look ids up in that shared map, which a static reset empties
 * together with the id counter.
 */
#include "engine/tween/LegacyTween.h"

#include <map>
#include <stdexcept>

#include "engine/base/StaticReset.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

namespace Engine::LegacyTween {
namespace {

struct Running {
    SequenceRef seq;
    const GameObject* target = nullptr;  // compared only, never used
};
struct State {
    int nextId = 0;
    std::map<int, Running> running;
};
State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S() = State{}; }};

// Uses the sequence's single OnKill slot, so setting another OnKill on a tracked sequence would
// stop its id from being erased.
int Track(SequenceRef seq, const GameObject* target) {
    int id = ++S().nextId;
    S().running[id] = Running{seq, target};
    // Forget the id when the tween ends in any way.
    seq->OnKill([id] { S().running.erase(id); });
    return id;
}

int StartMove(GameObject* obj, Vector3 to, float time, std::function<void()> onComplete, Ease ease, bool local) {
    if (!obj) throw std::invalid_argument("move of an empty object");
    Tweener t = local ? Tween::LocalMoveTo(&obj->transform(), to, time) : Tween::MoveTo(&obj->transform(), to, time);
    t.SetEase(ease);
    SequenceRef seq = Tween::Play(std::move(t));
    if (onComplete) seq->OnComplete(std::move(onComplete));
    return Track(seq, obj);
}

}  // namespace

int DelayedCall(float delay, std::function<void()> fn, GameObject* owner) {
    SequenceRef seq = Sequence::Create();
    seq->AppendInterval(delay);
    if (fn) seq->AppendCallback(std::move(fn));
    if (owner) seq->SetLink(owner);
    // Tracked without a target, so cancelling by object leaves delayed calls running, even one
    // linked to that object.
    return Track(seq, nullptr);
}

int Move(GameObject* obj, Vector3 to, float time, std::function<void()> onComplete, Ease ease) {
    return StartMove(obj, to, time, std::move(onComplete), ease, false);
}

int MoveLocal(GameObject* obj, Vector3 to, float time, std::function<void()> onComplete, Ease ease) {
    return StartMove(obj, to, time, std::move(onComplete), ease, true);
}

bool Cancel(int id) {
    auto it = S().running.find(id);
    if (it == S().running.end()) return false;
    // The handle is copied and the entry erased before Kill, because OnKill erases the same id and
    // would leave the iterator dangling.
    SequenceRef seq = it->second.seq;
    S().running.erase(it);
    if (!seq) return false;
    seq->Kill();
    return true;
}

int Cancel(GameObject* obj) {
    if (!obj) return 0;
    // Ids are gathered first, since Cancel erases from the map this loop walks.
    std::vector<int> ids;
    for (auto& [id, r] : S().running)
        if (r.target == obj && r.seq) ids.push_back(id);
    int n = 0;
    for (int id : ids) n += Cancel(id) ? 1 : 0;
    return n;
}

bool IsTweening(int id) {
    auto it = S().running.find(id);
    return it != S().running.end() && static_cast<bool>(it->second.seq);
}

}  // namespace Engine::LegacyTween
