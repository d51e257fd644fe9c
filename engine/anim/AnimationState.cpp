/*
 * Plays skeleton animations on numbered tracks, each with a current entry and a queue of entries
 * waiting behind it. Setting an animation replaces the current entry and drops the queue, adding
 * one lines it up, and Update moves each track's time forward, firing events and completions and
 * handing over to the queue. Handlers run in the middle of this work and may change the tracks, so
 * entries are held by shared pointers and the code checks that an entry is still current before
 * going on with it.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"

namespace Engine {
namespace {
std::uint64_t g_nextSerial = 0;
// Valid indexes are 0 to 63. The cap keeps a wrong index from growing the track list without
// bound.
constexpr int kMaxTracks = 64;
// A loop shorter than this cannot complete more than once a frame.
constexpr float kMinLoop = 1e-6f;
}  // namespace

// With a length of 1 and a track time of 2.5, a looping entry is at 0.5 and a non-looping one
// holds at 1. A length of zero returns early because fmod by zero gives no number.
float TrackEntry::AnimationTime() const {
    float d = AnimationDuration();
    if (d <= 0) return 0;
    if (Loop) return std::fmod(TrackTime, d);
    return TrackTime < d ? TrackTime : d;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), serial_(++g_nextSerial) {
    if (!data_) throw std::invalid_argument("an animation state needs skeleton data");
}

// Creates missing tracks up to the index. The reference can go stale when a later call grows the
// list, so do not keep it across code that runs handlers.
AnimationState::Track& AnimationState::TrackAt(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks)
        throw std::out_of_range("track index " + std::to_string(trackIndex));
    if (static_cast<std::size_t>(trackIndex) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(trackIndex) + 1);
    return tracks_[static_cast<std::size_t>(trackIndex)];
}

// An unknown name is logged and gives null. Callers create the entry before touching the track, so
// a bad name leaves what is playing and queued unchanged.
std::shared_ptr<TrackEntry> AnimationState::Make(int trackIndex, const std::string& name, bool loop) {
    int index = data_->FindAnimationIndex(name);
    if (index < 0) {
        LogError("Animation not found: " + name);
        return nullptr;
    }
    std::shared_ptr<TrackEntry> e(new TrackEntry(data_, static_cast<std::size_t>(index), trackIndex));
    e->Loop = loop;
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(trackIndex)].current;
}

bool AnimationState::StillCurrent(int trackIndex, const TrackEntry* e) const {
    auto cur = GetCurrent(trackIndex);
    return cur && cur.get() == e;
}

// The entry's own handlers run before those of the whole state; completions, events and ends keep
// the same order.
void AnimationState::FireStart(TrackEntry& e) {
    e.Start.Invoke(e);
    Start.Invoke(e);
}
void AnimationState::FireComplete(TrackEntry& e) {
    e.Complete.Invoke(e);
    Complete.Invoke(e);
}
void AnimationState::FireEvent(TrackEntry& e, const SkeletonEvent& ev) {
    e.EventFired.Invoke(e, ev);
    EventFired.Invoke(e, ev);
}

void AnimationState::Finish(TrackEntry& entry) {
    if (entry.ended_) return;
    // Marked before the handlers run, so a handler that leads back here cannot make End fire
    // twice.
    entry.ended_ = true;
    entry.End.Invoke(entry);
    End.Invoke(entry);
}

void AnimationState::Begin(int trackIndex, std::shared_ptr<TrackEntry> entry) {
    Track& t = TrackAt(trackIndex);
    std::shared_ptr<TrackEntry> old = std::move(t.current);
    // The new entry is in place before the old one's End fires, so an End handler already sees it
    // through GetCurrent. The track reference is not used after that, since handlers may grow the
    // list.
    t.current = entry;
    if (old) Finish(*old);
    // Ended by its own End handler already?
    if (StillCurrent(trackIndex, entry.get())) FireStart(*entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
    auto e = Make(trackIndex, animationName, loop);
    if (!e) return nullptr;
    TrackAt(trackIndex).queue.clear();
    Begin(trackIndex, e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
    // One shared record for every state: an animation of no length and no events.
    static const std::shared_ptr<const SkeletonData> kEmpty = [] {
        auto d = std::make_shared<SkeletonData>();
        d->animations.push_back(SkeletonAnimationData{TrackEntry::kEmptyAnimationName, 0, {}});
        return std::shared_ptr<const SkeletonData>(std::move(d));
    }();
    Track& t = TrackAt(trackIndex);
    std::shared_ptr<TrackEntry> e(new TrackEntry(kEmpty, 0, trackIndex));
    e->empty_ = true;
    e->MixDuration = mixDuration > 0 ? mixDuration : 0;
    t.queue.clear();
    Begin(trackIndex, e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, const std::string& animationName, bool loop,
                                                         float delay) {
    auto e = Make(trackIndex, animationName, loop);
    if (!e) return nullptr;
    Track& t = TrackAt(trackIndex);
    // A new entry follows the last queued one, or the current one when the queue is empty.
    const TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
    if (!last) {
        e->Delay = delay > 0 ? delay : 0;
        // On an idle track the entry becomes current and fires Start at once; Advance then holds
        // its time still until the delay has run out.
        Begin(trackIndex, e);
        return e;
    }
    // A positive delay counts from the start of the preceding entry, while zero or less counts
    // back from its end. If the current loop lasts 2 and has finished one pass, its end is 4, so a
    // delay of -0.5 becomes 3.5.
    if (delay <= 0) {
        float d = last->AnimationDuration();
        float end = d;
        // A loop that is already past its first pass ends with its current loop.
        if (last == t.current.get() && last->Loop && d > kMinLoop) end = d * static_cast<float>(last->loopsDone_ + 1);
        delay += end;
        if (delay < 0) delay = 0;
    }
    e->Delay = delay;
    t.queue.push_back(e);
    return e;
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
    tracks_.clear();
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<std::size_t>(trackIndex)];
    t.queue.clear();
    // The track is emptied before End fires, so an animation set by the handler is not wiped out
    // by this call.
    if (auto old = std::move(t.current)) Finish(*old);
}

void AnimationState::Update(float deltaSeconds) {
    float delta = deltaSeconds * TimeScale;
    // Goes by index and reads the count anew each turn, because handlers may add tracks during the
    // loop.
    for (int i = 0; i < TrackCount(); ++i) Advance(i, delta);
}

void AnimationState::Advance(int trackIndex, float delta) {
    // This shared pointer keeps the entry alive even if a handler replaces it on the track.
    std::shared_ptr<TrackEntry> entry = GetCurrent(trackIndex);
    if (!entry) return;
    float d = delta * entry->TimeScale;
    // Time beyond the delay is not lost: with 0.2 left and a step of 0.5, the animation itself
    // moves on by 0.3.
    if (entry->Delay > 0) {
        entry->Delay -= d;
        if (entry->Delay > 0) return;
        d = -entry->Delay;
        entry->Delay = 0;
    }
    const float duration = entry->AnimationDuration();
    const auto& events = entry->Animation().events;
    entry->TrackTime += d;

    // Walk the animation time from where it was to where it is now, pass by pass.
    while (true) {
        const bool looping = entry->Loop && duration > kMinLoop;
        // Time within the present pass. If a loop of length 1 goes from 0.9 to 2.3 in one step,
        // this reads 2.3, 1.3 and then 0.3, completing twice on the way.
        float within = entry->TrackTime - (looping ? duration * static_cast<float>(entry->loopsDone_) : 0.0f);
        float reach = std::min(within, duration);
        while (entry->nextEvent_ < events.size() && events[entry->nextEvent_].time <= reach) {
            // The index moves on before the handler runs, so the same event is not fired again if
            // the handler advances this entry.
            const SkeletonEvent& ev = events[entry->nextEvent_++];
            FireEvent(*entry, ev);
            if (!StillCurrent(trackIndex, entry.get())) return;
        }
        // Stops when the pass is unfinished, or when a non-looping entry has already completed;
        // its track time keeps growing, but Complete fires once.
        if (within < duration || (entry->completedOnce_ && !entry->Loop)) break;
        entry->completedOnce_ = true;
        FireComplete(*entry);
        if (!StillCurrent(trackIndex, entry.get())) return;
        if (!entry->Loop) break;
        entry->nextEvent_ = 0;
        ++entry->loopsDone_;
        if (!looping) break;  // a zero-length loop completes once a frame
    }

    // The queue takes over once its first entry's delay is reached; the rest of the time carries over.
    Track& t = tracks_[static_cast<std::size_t>(trackIndex)];
    if (!t.queue.empty() && entry->TrackTime >= t.queue.front()->Delay) {
        auto next = t.queue.front();
        t.queue.pop_front();
        float leftover = entry->TrackTime - next->Delay;
        // In the queue the delay was measured on the previous entry's time. Left in place, Advance
        // would wait it out a second time.
        next->Delay = 0;
        Begin(trackIndex, next);
        // With a track time of 3.6 and a delay of 3.5, the next entry moves on by 0.1 at once. The
        // call repeats the whole step, so several short entries can pass in one update.
        if (leftover > 0 && StillCurrent(trackIndex, next.get())) Advance(trackIndex, leftover);
        return;
    }
    // The empty animation leaves its track once its mix time has passed and nothing is queued behind it.
    // (The track is looked up again: a handler above may have grown the track list.)
    Track& now = tracks_[static_cast<std::size_t>(trackIndex)];
    if (entry->IsEmptyAnimation() && now.current == entry && now.queue.empty() &&
        entry->TrackTime >= entry->MixDuration) {
        // Cleared before End fires, so the handler finds the track free and can start something
        // new on it.
        now.current.reset();
        Finish(*entry);
    }
}

}  // namespace Engine
