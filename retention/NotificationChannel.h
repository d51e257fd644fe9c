#pragma once
// The local-notification channels. A channel's value is the id of every notice queued on it, and its name
// is the channel id the device files the notice under ("BackToGameChanel" is spelt as the devices of
// earlier installs know it).
#include "engine/base/Enum.h"

ENGINE_ENUM(NotificationChannel, int, (DefaultChannel, 0), (FullLiveRestoreChannel, 1), (OneLiveRestoreChannel, 2),
            (CupcakeRefillChannel, 3), (ReminderChannel, 4), (BackToGameChanel, 5), (BackToGame1Channel, 6))
