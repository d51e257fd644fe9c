#pragma once
// What the scene and UI skeletons share: the data asset, the skin, the animation state and its time scale.
// The state is built when the component wakes (or when first asked for, whatever the wake order of the
// object's components) and again by Initialize(true).
#include <memory>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/core/GameObject.h"

namespace Engine {

class SkeletonBase : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::Skeleton;
    std::string skeletonDataAsset;  // asset key, e.g. "anim/customer_man"; empty: no data
    std::string initialSkinName;    // empty: "default"
    float timeScale = 1;
    ENGINE_FIELDS(SkeletonBase, skeletonDataAsset, initialSkinName, timeScale)

    // The data; nullptr without a (readable) data asset.
    const SkeletonData* GetSkeletonData();
    bool HasDataAsset();
    // The state; nullptr without data.
    AnimationState* GetAnimationState();
    // Rebuilds from the data asset unless already built (overwrite: always): a new state, the initial skin,
    // the starting animation. Listeners of the old state are not carried over.
    void Initialize(bool overwrite);
    // Empties every track; the skin stays.
    void ClearState();
    // Another data asset; it applies at the next Initialize.
    void SetSkeletonDataAsset(const std::string& key) { skeletonDataAsset = key; }

    const std::string& skinName() const { return skin_; }
    // False (and logged) for a skin the data lacks.
    bool SetSkin(const std::string& name);

    void Awake() override { Initialize(false); }

protected:
    // The animation to start with, and whether it loops.
    virtual const std::string& StartingAnimation() const = 0;
    virtual bool StartingLoop() const = 0;
    // Advances the state by the frame's scaled time and this skeleton's time scale.
    void Tick();

private:
    bool initialized_ = false;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<AnimationState> state_;
    std::string skin_;
};

}  // namespace Engine
