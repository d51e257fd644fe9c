#pragma once
// The recycle bin's lid skeleton: every throw into the bin plays its opening once.
#include <string>

#include "foundation/animation/AnimationController.h"
#include "kitchen/machine/Machine.h"

class RecycleBinAnimationController : public AnimationController,
                                      public Brasswick::Panterra::Core::Machine::IRecycleBinOpening {
public:
    std::string openAnimName;
    ENGINE_FIELDS_BASE(RecycleBinAnimationController, AnimationController, openAnimName)

    // Without its skeleton the opening is skipped with a log line.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PlayOpenAnim() override;
};
