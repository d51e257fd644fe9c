#pragma once
#include "engine/base/Enum.h"

// The languages the game is written in; the stored preference "language" holds the value's name.
ENGINE_ENUM(Language, int, (English, 0), (Italian, 1), (Russian, 2), (German, 3), (French, 4), (Dutch, 5), (Spanish, 6),
            (Portuguese, 7), (Korean, 8), (Japanese, 9), (Chinese_Simplified, 10), (Chinese_Traditional, 11),
            (Vietnamese, 12))
