/*
 * Numbers the music names, with None as the zero value.
 */
#pragma once
#include "engine/base/Enum.h"

namespace VeloraModule::Sound {

ENGINE_ENUM(SoundNameBgm, int, (None, 0), (BgmEvent, 1), (BgmIngame, 2), (BgmMain1, 3), (BgmMain2, 4), (BgmMain3, 5),
            (BgmMain4, 6), (BgmUpgrade, 7))

}  // namespace VeloraModule::Sound
