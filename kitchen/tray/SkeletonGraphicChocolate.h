#pragma once
// The pour of a hot-chocolate tray: the animation of the drink's level, looping on the first track.
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"

class SkeletonGraphicChocolate : public Engine::Component {
public:
    std::vector<std::string> animationName;
    Engine::Ref<Engine::SkeletonGraphic> skeleton;
    ENGINE_FIELDS(SkeletonGraphicChocolate, animationName, skeleton)

    // An index outside the names is refused and logged; without a skeleton nothing plays.
    void PlayAniamtionWithLevelMachine(int index);
};
