#pragma once
// A notification the device holds until its delivery time, with the flag that asks for it to be scheduled
// again when the app comes back to the foreground.
#include <utility>

#include "platform/notifications/LocalNotification.h"

namespace Platform::Notifications {

class PendingNotification {
public:
    PendingNotification(LocalNotification notification, bool reschedule)
        : notification_(std::move(notification)), reschedule_(reschedule) {}

    const LocalNotification& Notification() const { return notification_; }
    // Always set: the device gives one to a notification scheduled without.
    int Id() const { return notification_.id.value_or(0); }
    bool Reschedule() const { return reschedule_; }
    // Written to the device's schedule at once while the entry is still pending; a cancelled or delivered
    // entry only keeps the value.
    void SetReschedule(bool reschedule);

private:
    LocalNotification notification_;
    bool reschedule_ = false;
};

}  // namespace Platform::Notifications
