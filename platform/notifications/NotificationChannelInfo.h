#pragma once
// One notification channel as the device keeps it: notices are filed under a channel by its id, and the
// player can see its name and description in the device's settings.
#include <string>

namespace Platform::Notifications {

// The device's per-channel behaviour; a default-made value is the service's default options.
struct ChannelOptions {
    std::string importance = "Default";
    bool showsBadge = true;
    bool vibrates = true;

    bool operator==(const ChannelOptions&) const = default;
};

struct NotificationChannelInfo {
    std::string id;
    std::string name;
    std::string description;
    ChannelOptions options;

    bool operator==(const NotificationChannelInfo&) const = default;
};

}  // namespace Platform::Notifications
