#pragma once
// The animation hook of a self-spawning machine, carried by the machine's own object: its move and idle
// animations by level index. Here both do nothing; the juicer's and milk shaker's controllers play
// names from their by-level lists.
#include <string>
#include <vector>

#include "foundation/animation/AnimationController.h"

class AnimationGraphicController;

// Plays a named animation on a station's skeleton: nothing for a missing skeleton or the empty name that
// the by-level name tables give outside their levels.
void PlayStationAnimation(AnimationController* skeleton, const std::string& name, bool loop);
void PlayStationAnimation(AnimationGraphicController* skeleton, const std::string& name, bool loop);

class MachineAnimationController : public AnimationController {
public:
    ENGINE_FIELDS_BASE(MachineAnimationController, AnimationController)

    // A controller without its skeleton stays out of the level's lists (logged) and plays nothing.
    void Awake() override;
    virtual void PlayIdleAnim(int levelIndex) {}
    virtual void PlayMoveAnim(int levelIndex) {}

    // The name of track 0 now, "" when nothing plays or there is no skeleton.
    std::string CurrentAnimationName() const;

protected:
    // Plays entry levelIndex of a by-level list; an index outside the list is refused and logged, an
    // empty name or a missing skeleton plays nothing.
    void PlayFromList(const std::vector<std::string>& names, int levelIndex, bool loop, const char* listName);
};
