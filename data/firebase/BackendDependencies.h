#pragma once
// The backend client's start-up check: whether what it needs on this device is in place. Asynchronous;
// the answer comes on the main loop. The local backend needs nothing, so it answers Available unless a
// test sets another answer.
#include <functional>
#include <optional>

#include "engine/base/Enum.h"

namespace Panterra::DataHelper {

ENGINE_ENUM(DependencyStatus, int, (Available, 0), (UnavailableDisabled, 1), (UnavailableInvalid, 2),
            (UnavailableMissing, 3), (UnavailablePermission, 4), (UnavailableUpdateRequired, 5),
            (UnavailableUpdating, 6), (UnavailableOther, 7))

class BackendDependencies {
public:
    // Answers at the next frame's drain of the main-thread queue.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    // Test controls: the status the next checks answer; never answering at all.
    static void SetAnswer(DependencyStatus status);
    static void SetNeverAnswer(bool on);
};

}  // namespace Panterra::DataHelper
