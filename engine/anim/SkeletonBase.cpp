/*
 * Ties a component to its skeleton data and the state that plays it. Initialize loads the data,
 * builds the state, then picks the skin and starting animation; the getters call it on first use,
 * so callers need not wait for Awake. Tick goes through the same getter and passes on the frame's
 * time.
 */
#include "engine/anim/SkeletonBase.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace Engine {

const SkeletonData* SkeletonBase::GetSkeletonData() {
    if (!initialized_) Initialize(false);
    return data_.get();
}

bool SkeletonBase::HasDataAsset() { return GetSkeletonData() != nullptr; }

AnimationState* SkeletonBase::GetAnimationState() {
    if (!initialized_) Initialize(false);
    return state_.get();
}

void SkeletonBase::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    // Without a key nothing is settled yet: a key set later (code that builds its objects) still takes.
    initialized_ = !skeletonDataAsset.empty();
    data_ = SkeletonData::Load(skeletonDataAsset);
    // Cleared before the data check, so a failed reload leaves no state playing the previous data.
    state_.reset();
    skin_.clear();
    if (!data_) return;
    state_ = std::make_unique<AnimationState>(data_);
    skin_ = "default";
    // SetSkin asks GetSkeletonData, which would call Initialize again if initialized_ were not
    // already set above.
    if (!initialSkinName.empty() && !SetSkin(initialSkinName)) skin_ = "default";
    if (!StartingAnimation().empty()) state_->SetAnimation(0, StartingAnimation(), StartingLoop());
}

void SkeletonBase::ClearState() {
    if (AnimationState* s = GetAnimationState()) s->ClearTracks();
}

bool SkeletonBase::SetSkin(const std::string& name) {
    const SkeletonData* d = GetSkeletonData();
    if (!d) return false;
    if (!d->HasSkin(name)) {
        LogError("Skin not found: " + name + " (" + skeletonDataAsset + ")");
        return false;
    }
    skin_ = name;
    return true;
}

void SkeletonBase::Tick() {
    if (AnimationState* s = GetAnimationState()) s->Update(Time::deltaTime * timeScale);
}

}  // namespace Engine
