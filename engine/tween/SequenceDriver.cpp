// The tween pass: the driver's lists, the records it advances engaged sequences from, and the hand-over
// between a record and its sequence (the invariant is stated in SequenceDriver.h).
#include "engine/tween/SequenceDriver.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"

namespace Engine {

namespace SequenceDriver {
Driver& TheDriver() {
    static Driver d;
    return d;
}
}  // namespace SequenceDriver

namespace {

using SequenceDriver::kEps;
using SequenceDriver::Record;
using SequenceDriver::TheDriver;

static_assert(static_cast<int>(Ease::InOutBounce) <= 255, "an ease fits a record's byte");

constexpr std::size_t kPrefetchAhead = 8;

void FrameTick() { Sequence::Tick(Time::deltaTime, Time::unscaledDeltaTime); }
FrameSystem tweenSystem{FramePhase::Tweens, 0, &FrameTick};

StaticReset reset{[] {
    // Moved out first: a sequence's callbacks may hold things whose destruction reaches back here.
    auto old = std::move(TheDriver().list);
    TheDriver().list.clear();
    TheDriver().records.clear();
    TheDriver().killed = 0;
    TheDriver().ticking = false;
    old.clear();
}};

}  // namespace

SequenceRef Sequence::Create() {
    std::shared_ptr<Sequence> s(new Sequence());
    auto& drv = TheDriver();
    s->slot_ = static_cast<std::uint32_t>(drv.list.size());
    drv.list.push_back(s);
    try {
        drv.records.emplace_back();
    } catch (...) {
        drv.list.pop_back();
        throw;
    }
    SequenceRef r;
    r.p_ = s;
    return r;
}

// ---- the hand-over between a sequence and its record ---------------------------------------------

void Sequence::HandBack() {
    Record& r = TheDriver().records[slot_];
    position_ = r.position;
    entries_[0].last = r.last;
    completedLoops_ += engagedLoopsLeft_ - r.loopsLeft;
    r.mode = Record::Mode::None;
    direct_ = false;
}

float Sequence::Position() const { return direct_ ? TheDriver().records[slot_].position : position_; }

int Sequence::CompletedLoops() const {
    if (!direct_) return completedLoops_;
    return completedLoops_ + (engagedLoopsLeft_ - TheDriver().records[slot_].loopsLeft);
}

// A running sequence of one begun step spanning all of it, with nothing to call on its frames and a step
// with a direct form: what Advance does for it is the record's work, save a loop's end that completes it
// or has a callback.
bool Sequence::CanRunDirect() const {
    if (killed_ || !playing_ || complete_ || !started_ || linkDied_ || onUpdate_ || curve_) return false;
    if (!(duration_ > kEps) || entries_.size() != 1) return false;
    const Entry& e = entries_[0];
    if (!e.step || !e.begun || !e.whole || e.curve) return false;
    if (e.ease != Ease::Linear && e.ease != Ease::Unset) return false;
    return e.direct.form != TweenDirect::Form::None;
}

void Sequence::Engage() {
    Record& r = TheDriver().records[slot_];
    const Entry& e = entries_[0];
    const TweenDirect& d = e.direct;
    r.position = position_;
    r.duration = duration_;
    r.timeScale = timeScale_;
    r.last = e.last;
    engagedLoopsLeft_ = onStepComplete_ ? 0
                        : loops_ < 0    ? std::numeric_limits<int>::max()
                                        : std::max(0, loops_ - completedLoops_ - 1);
    r.loopsLeft = engagedLoopsLeft_;
    r.ease = static_cast<std::uint8_t>(ease_);
    r.unscaled = unscaled_;
    switch (d.form) {
        case TweenDirect::Form::Line:
            r.mode = Record::Mode::Line;
            r.line = {d.field, d.from, d.to - d.from};
            break;
        case TweenDirect::Form::Punch:
            r.mode = Record::Mode::Punch;
            r.punch = {d.field, d.from, d.to, d.vibrato, d.elasticity};
            break;
        case TweenDirect::Form::LocalPath:
        case TweenDirect::Form::WorldPath:
            r.mode = d.form == TweenDirect::Form::LocalPath ? Record::Mode::LocalPath : Record::Mode::WorldPath;
            r.path = {d.transform, d.path->Arrays()};
            break;
        case TweenDirect::Form::None: return;
    }
    direct_ = true;
}

// ---- a record's frame ----------------------------------------------------------------------------

namespace {

// Punches and paths: calls, kept out of the pass's loop.
[[gnu::noinline]] void WriteCurved(Record& r, float v) {
    switch (r.mode) {
        case Record::Mode::Line: break;
        case Record::Mode::Punch:
            *r.punch.field =
                r.punch.from + Tween::PunchOffset(r.punch.strength, v, r.punch.vibrato, r.punch.elasticity);
            break;
        case Record::Mode::LocalPath: r.path.transform->localPosition = CatmullRomPath::PointAt(r.path.path, v); break;
        case Record::Mode::WorldPath: r.path.transform->SetPosition(CatmullRomPath::PointAt(r.path.path, v)); break;
        case Record::Mode::None: break;
    }
}

inline void WriteAlways(Record& r, float v) {
    if (r.mode == Record::Mode::Line) *r.line.field = r.line.from + r.line.delta * v;
    else WriteCurved(r, v);
}

// The step's value v, unless it is the last one written (a value left alone is not written again).
inline void Write(Record& r, float v) {
    if (r.last == v) return;
    WriteAlways(r, v);
    r.last = v;
}

inline float Eased(const Record& r, float f) {
    const Ease ease = static_cast<Ease>(r.ease);
    return ease == Ease::Linear || ease == Ease::Unset ? f : EaseValue(ease, f);
}

// A loop ends at t and the next goes on: the end value, the rewind to the start value, then the new loop's
// value. More than one loop's end in a pass, or one that completes or calls, is the sequence's own work.
[[gnu::noinline]] bool RunLoopEnd(Record& r, float t) {
    const float d = r.duration;
    const float next = std::max(0.0f, t - d);
    if (r.loopsLeft <= 0 || next + kEps >= d) return false;
    Write(r, Eased(r, d / d));
    if (!(r.last == 0.0f)) {
        WriteAlways(r, 0);
        r.last = 0;
    }
    --r.loopsLeft;
    Write(r, Eased(r, next / d));
    r.position = next;
    return true;
}

// Advances a record by its share of the frame (false: the sequence runs this frame itself, the record
// untouched). Mirrors Advance, Render and RewindLoop for its one whole-sequence step: the same fractions,
// the same values written in the same order, the same skip of a value equal to the last one.
inline bool RunRecord(Record& r, float deltaTime, float unscaledDeltaTime) {
    const float t = r.position + (r.unscaled ? unscaledDeltaTime : deltaTime) * r.timeScale;
    const float d = r.duration;
    if (t + kEps >= d) [[unlikely]]
        return RunLoopEnd(r, t);
    Write(r, Eased(r, t / d));
    r.position = t;
    return true;
}

}  // namespace

// ---- the pass ------------------------------------------------------------------------------------

// A frame of a sequence that runs itself, then its record engaged when it may run from it.
void Sequence::RunItself(Sequence* s, float deltaTime, float unscaledDeltaTime) {
    s->Settle();
    if (s->killed_) return;
    if (!s->playing_ || s->complete_) {
        // A paused sequence still dies with its target, so its handles stop reading alive.
        if (!s->LinksAlive()) s->KillInternal(false);
        return;
    }
    float dt = (s->unscaled_ ? unscaledDeltaTime : deltaTime) * s->timeScale_;
    try {
        s->Advance(dt);
    } catch (const std::exception& e) {
        // A step that throws (a setter of a float tween, say) ends its own sequence, not the pass.
        LogException(e);
        s->KillInternal(false);
    }
    if (s->CanRunDirect()) s->Engage();
}

void Sequence::Tick(float deltaTime, float unscaledDeltaTime) {
    auto& drv = TheDriver();
    if (drv.ticking) return;
    drv.ticking = true;
    // Sequences made during this pass start in the next one.
    // The list keeps every sequence until the sweep below, so a plain pointer serves (no count traffic).
    std::size_t n = drv.list.size();
    Record* records = drv.records.data();  // again after a sequence runs itself: it may add sequences
    for (std::size_t i = 0; i < n; ++i) {
        if (records[i].mode != Record::Mode::None && RunRecord(records[i], deltaTime, unscaledDeltaTime)) continue;
        // The lines a pass reads of a sequence a few ahead that runs itself are requested now, so that reaching
        // it does not wait on memory (the sequences are separate heap blocks).
        if (i + kPrefetchAhead < drv.list.size() && drv.records[i + kPrefetchAhead].mode == Record::Mode::None) {
            const char* ahead = reinterpret_cast<const char*>(drv.list[i + kPrefetchAhead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        RunItself(drv.list[i].get(), deltaTime, unscaledDeltaTime);
        records = drv.records.data();
        n = std::min(n, drv.records.size());
    }
    if (drv.killed > 0) {
        drv.killed = 0;  // before the sweep: a kill from a destructor it runs waits for the next one
        // One compaction of both lists, order kept. The dead are freed once the lists are whole again: what
        // their destruction runs may create or kill sequences.
        std::vector<std::shared_ptr<Sequence>> dead;
        std::size_t w = 0;
        for (std::size_t r = 0; r < drv.list.size(); ++r) {
            if (drv.list[r]->killed_) {
                dead.push_back(std::move(drv.list[r]));
                continue;
            }
            if (w != r) {
                drv.list[w] = std::move(drv.list[r]);
                drv.records[w] = drv.records[r];
            }
            drv.list[w]->slot_ = static_cast<std::uint32_t>(w);
            ++w;
        }
        drv.list.resize(w);
        drv.records.resize(w);
        dead.clear();
    }
    drv.ticking = false;
}

std::size_t Sequence::ActiveCount() {
    std::size_t n = 0;
    for (auto& s : TheDriver().list) n += s->killed_ ? 0 : 1;
    return n;
}

void Sequence::KillAll(bool complete) {
    auto list = TheDriver().list;
    for (auto& s : list) s->Kill(complete);
}

int Sequence::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    auto list = TheDriver().list;
    for (auto& s : list) {
        if (s->killed_) continue;
        bool match = false;
        for (std::size_t i = 0; i < s->entries_.size(); ++i) {
            const Entry& e = s->entries_[i];
            if (!e.step) continue;
            const Object* t = e.step->Target();
            if (t == target) match = true;
            else if (auto* c = dynamic_cast<const Component*>(t); c && &c->gameObject() == target) match = true;
            if (match) break;
        }
        if (match) {
            s->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

}  // namespace Engine
