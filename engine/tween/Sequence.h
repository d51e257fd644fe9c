#pragma once
// Tween sequences: a timeline of tweens and callbacks, eased as a whole, looped, played and paused,
// advanced once per frame in the tween phase by the scaled frame time (or the unscaled one when asked).
//
//   SequenceRef s = Sequence::Create();
//   s->Append(Tween::ScaleTo(&t, {1, 1, 1}, 0.35f)).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A new sequence plays at once: it starts in the next tween pass. A sequence is freed when it completes
// (unless SetAutoKill(false)) or is killed; its handles then read empty. Time left over at the end of a
// loop carries into the next, so a sequence takes its duration whatever the frame time.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

class GameObject;
class Sequence;

// A weak handle to a sequence. `if (s)` tells whether it is still alive (not completed-and-freed, not
// killed); `->` on an empty handle throws DeadReference.
class SequenceRef {
public:
    SequenceRef() = default;
    SequenceRef(std::nullptr_t) {}

    Sequence* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    Sequence* operator->() const { return &Value(); }
    Sequence& operator*() const { return Value(); }
    Sequence& Value() const;
    void Reset() { p_.reset(); }
    // The same sequence (also once it is gone).
    bool SameAs(const SequenceRef& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
    friend bool operator==(const SequenceRef& a, const SequenceRef& b) { return a.SameAs(b); }

private:
    friend class Sequence;
    std::weak_ptr<Sequence> p_;
};

// A list of weak sequence members (the level's pause list): dead ones are skipped and dropped.
class SequenceList {
public:
    void Add(const SequenceRef& s) {
        if (s) items_.push_back(s);
    }
    bool Remove(const SequenceRef& s);
    bool Contains(const SequenceRef& s) const;
    void Clear() { items_.clear(); }
    // Live members at this moment, in insertion order; the list may change while they are used.
    std::vector<SequenceRef> Alive();
    template <class F>
    void ForEach(F&& f) {
        for (auto& r : Alive())
            if (Sequence* p = r.Get()) f(*p);
    }
    std::size_t Count();
    void Compact();

private:
    std::vector<SequenceRef> items_;
};

// Aligned to a cache line: a frame that runs the sequence itself reads its first lines first.
class alignas(64) Sequence {
public:
    using Callback = std::function<void()>;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // A new, empty sequence, playing.
    static SequenceRef Create();

    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Building. A sequence cannot change once it has started (std::logic_error).
    Sequence& Append(Tweener tween);
    Sequence& Join(Tweener tween);  // at the start of the last appended or joined tween
    Sequence& Insert(float atTime, Tweener tween);
    Sequence& Prepend(Tweener tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atTime, Callback fn);

    // Settings.
    Sequence& SetEase(Ease ease);
    Sequence& SetEase(const AnimationCurve& curve);
    // Number of plays, each from the beginning; -1 without end; 0 counts as 1.
    Sequence& SetLoops(int loops);
    Sequence& SetRelative(bool relative = true);
    Sequence& SetDelay(float seconds);
    Sequence& SetUpdate(bool ignoreTimeScale);
    Sequence& SetTimeScale(float scale);
    Sequence& SetAutoKill(bool autoKill);
    // Dies with this object as well as with its tweens' targets.
    Sequence& SetLink(GameObject* owner);
    // Holds a resource (a subscriber, say) for as long as the sequence lives, whatever callbacks replace.
    Sequence& KeepAlive(std::shared_ptr<void> resource);

    // Callbacks (each setter replaces the previous one). OnPlay runs at the first play and again every time
    // the sequence resumes after a pause; OnStart only once.
    Sequence& OnStart(Callback fn);
    Sequence& OnPlay(Callback fn);
    Sequence& OnPause(Callback fn);
    Sequence& OnUpdate(Callback fn);
    Sequence& OnStepComplete(Callback fn);
    Sequence& OnComplete(Callback fn);
    Sequence& OnKill(Callback fn);

    // Control.
    void Play();
    void Pause();
    void TogglePause();
    // Stops for good without completing (OnComplete does not run); with complete = true it first completes.
    void Kill(bool complete = false);
    // Jumps to the end and completes (OnStepComplete, OnComplete); nothing for endless loops.
    void Complete();
    void Restart();

    // State.
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return playing_ && !killed_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool HasStarted() const { return started_; }
    // One loop's length, or all loops' (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    // Seconds played, within the current loop or over all loops.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return loops_; }
    Ease ease() const { return ease_; }
    bool isRelative() const { return relative_; }
    float timeScale() const { return timeScale_; }

    // Class-wide.
    static std::size_t ActiveCount();
    static void KillAll(bool complete = false);
    // Kills every sequence with a tween on this object; the number killed.
    static int KillTarget(const Object* target, bool complete = false);
    // One tween pass with this scaled and unscaled time (the frame loop calls it; benchmarks may too).
    // Advances every sequence in creation order; a steady pass allocates nothing and touches no reference
    // count, and the sequences killed during it leave the list in one sweep at its end. A running one-tween
    // sequence whose step has a direct form (see TweenDirect) and nothing to call this frame is advanced
    // from its record in the pass's dense array alone: the same values, in the same order, as the sequence
    // itself would write.
    static void Tick(float deltaTime, float unscaledDeltaTime);

private:
    Sequence() = default;
    // What a pass reads comes first: times, ease, state, then the step held inside.
    struct Entry {
        float start = 0;
        float duration = 0;
        float last = std::numeric_limits<float>::quiet_NaN();
        Ease ease = Ease::Linear;
        bool begun = false;
        bool fired = false;
        bool clampLow = false, clampHigh = false;  // set when the step begins
        bool whole = false;  // spans the whole sequence: its fraction is the sequence's (set when it begins)
        // What the step amounts to as plain data (asked when it begins while the targets live).
        TweenDirect direct;
        std::shared_ptr<const AnimationCurve> curve;
        TweenStepBox step;  // empty for a callback
        Callback callback;
    };
    // Entries sorted by start time, stable. The first lives inside the sequence (most sequences are one
    // tween), the rest in a vector; indices run in time order over both.
    class EntryList {
    public:
        std::size_t size() const { return count_; }
        Entry& operator[](std::size_t i) { return i == 0 ? first_ : rest_[i - 1]; }
        const Entry& operator[](std::size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }
        // After every entry that starts at or before e.start.
        void Insert(Entry&& e);

    private:
        std::size_t count_ = 0;
        Entry first_;
        std::vector<Entry> rest_;
    };
    void Add(float at, Tweener&& t);
    void AddCallback(float at, Callback fn);
    void Shift(float by);
    void CheckBuilding() const;
    void Advance(float dt);
    static void RunItself(Sequence* s, float deltaTime, float unscaledDeltaTime);
    bool Startup();
    void Render(float position);
    void RewindLoop();
    void FinishLoops();
    void KillInternal(bool runOnKill);
    // The sequence dies with its tweens' targets and its link: each one's destroyed hook marks it, and the
    // next pass kills it, so a pass never polls the targets.
    void WatchTarget(const Object* target);
    void ForgetTargets();
    bool LinksAlive() const { return !linkDied_; }
    float EasedFraction(float f) const;
    void Fire(Callback& fn);
    Sequence& SetCallback(Callback& slot, Callback fn);
    // The one way in for every change made from outside the pass: settles the sequence (its record hands
    // back what it holds, see SequenceDriver.h), then runs the change on the sequence's own state.
    template <class F>
    Sequence& Change(F&& change) {
        Settle();
        change();
        return *this;
    }
    void Settle() {
        if (direct_) HandBack();
    }
    void HandBack();
    bool CanRunDirect() const;
    void Engage();
    float Position() const;
    void MarkDied();

    // What every pass reads is kept together at the front, the first entry right after it.
    bool killed_ = false, playing_ = true, complete_ = false, started_ = false;
    bool direct_ = false;       // engaged: the pass runs it from its record (SequenceDriver.h)
    std::uint32_t slot_ = 0;    // index in the pass's lists
    int engagedLoopsLeft_ = 0;  // the record's loopsLeft when engaged
    bool unscaled_ = false;
    bool linkDied_ = false;  // a target or the link was destroyed
    bool relative_ = false;
    bool autoKill_ = true;
    float timeScale_ = 1;
    float duration_ = 0;
    float position_ = 0;  // within the current loop
    int loops_ = 1;
    int completedLoops_ = 0;
    Ease ease_ = Ease::Linear;
    Callback onUpdate_;
    std::shared_ptr<const AnimationCurve> curve_;
    EntryList entries_;
    float lastTweenStart_ = 0;
    float delay_ = 0, delayElapsed_ = 0;
    bool playedOnce_ = false;
    bool hasLink_ = false;
    Ref<GameObject> link_;
    struct Watch {
        Ref<Object> target;
        Object::HookId hook;
    };
    std::vector<Watch> watches_;
    Callback onStart_, onPlay_, onPause_, onStepComplete_, onComplete_, onKill_;
    std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace Engine
