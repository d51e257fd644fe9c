#pragma once
// The playing side of a skeleton: tracks, each with a current animation and a queue behind it. Time moves
// by Update; named events fire as their keyed times pass, completion at the end of each loop (once for an
// animation that does not loop, which then holds its last frame).
//
// Handlers may set or clear animations while they run; an entry that is replaced stops at once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/base/Event.h"

namespace Engine {

class TrackEntry {
public:
    const SkeletonAnimationData& Animation() const { return data_->animations[index_]; }
    const std::string& AnimationName() const { return Animation().name; }
    float AnimationDuration() const { return Animation().duration; }
    int TrackIndex() const { return track_; }

    bool Loop = false;
    float TimeScale = 1;
    // While current: seconds of delay before its time moves. While queued: seconds into the entry before
    // it at which it takes over.
    float Delay = 0;
    // Seconds played (it keeps counting past the end of an animation that does not loop).
    float TrackTime = 0;

    // The time within the animation: wraps for a loop, stops at the end otherwise.
    float AnimationTime() const;
    // A non-looping entry that reached its end.
    bool IsComplete() const { return completedOnce_ && !Loop; }
    // The empty animation (SetEmptyAnimation): no keys, length 0, named kEmptyAnimationName.
    bool IsEmptyAnimation() const { return empty_; }
    static constexpr const char* kEmptyAnimationName = "<empty>";
    // Seconds the empty animation holds its track before the track is left empty. Nothing is posed here,
    // so there is no blend to run over it; callers that set one still see the track keep it that long.
    float MixDuration = 0;

    Event<TrackEntry&> Start, End, Complete;
    Event<TrackEntry&, const SkeletonEvent&> EventFired;

private:
    friend class AnimationState;
    TrackEntry(std::shared_ptr<const SkeletonData> data, std::size_t index, int track)
        : data_(std::move(data)), index_(index), track_(track) {}
    std::shared_ptr<const SkeletonData> data_;
    std::size_t index_;
    int track_;
    std::size_t nextEvent_ = 0;
    long long loopsDone_ = 0;
    bool completedOnce_ = false;
    bool ended_ = false;
    bool empty_ = false;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& Data() const { return *data_; }
    // Unique per state for the run: listeners of a state that was rebuilt can tell.
    std::uint64_t Serial() const { return serial_; }

    // Replaces what plays on the track (and what was queued there). An unknown name is logged as an
    // error and gives nullptr, leaving the track as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    // Queues after the track's last entry; a delay of 0 or less counts from the end of that entry (of its
    // current loop for a loop). On an empty track it plays at once, after `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    // Replaces what plays on the track (and what was queued there) with the empty animation, which holds
    // the track for `mixDuration` seconds (0: until the next Update) and then leaves it empty. Its Start,
    // Complete and End fire as for any entry; an animation set or queued after it takes over as usual.
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int trackIndex, float mixDuration);
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTracks();
    void ClearTrack(int trackIndex);
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    float TimeScale = 1;
    void Update(float deltaSeconds);

    Event<TrackEntry&> Start, End, Complete;
    Event<TrackEntry&, const SkeletonEvent&> EventFired;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> Make(int trackIndex, const std::string& name, bool loop);
    Track& TrackAt(int trackIndex);
    void Begin(int trackIndex, std::shared_ptr<TrackEntry> entry);
    void Finish(TrackEntry& entry);
    void Advance(int trackIndex, float delta);
    bool StillCurrent(int trackIndex, const TrackEntry* e) const;
    void FireStart(TrackEntry& e);
    void FireComplete(TrackEntry& e);
    void FireEvent(TrackEntry& e, const SkeletonEvent& ev);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::uint64_t serial_;
};

}  // namespace Engine
