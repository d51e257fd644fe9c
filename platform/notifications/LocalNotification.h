#pragma once
// One local notification: what the device shows and when (local wall-clock time).
#include <optional>
#include <string>

#include "engine/base/Clock.h"

namespace Platform::Notifications {

struct LocalNotification {
    // None: the device picks a free one when it is scheduled.
    std::optional<int> id;
    std::string title;
    std::string body;
    std::string group;  // the channel id it is filed under
    Engine::DateTime deliveryTime;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<int> badgeNumber;

    bool operator==(const LocalNotification&) const = default;
};

}  // namespace Platform::Notifications
