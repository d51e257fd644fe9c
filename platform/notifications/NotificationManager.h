#pragma once
// The game's handle on the device's local notifications: it sets the channels up once, makes notices,
// schedules them and cancels them. Cancels by id reach the device whoever scheduled the notice; a
// cancel-all reaches only what this manager scheduled (DeviceNotifications::CancelAllScheduled clears the
// device).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/notifications/LocalNotification.h"
#include "platform/notifications/NotificationChannelInfo.h"
#include "platform/notifications/PendingNotification.h"

namespace Platform::Notifications {

class NotificationManager : public Engine::Component {
public:
    // Registers the channels with the device. Refused (false, logged) when already initialised, for no
    // channels, or for a channel without id.
    bool Initialize(const std::vector<NotificationChannelInfo>& channels);
    bool IsInitialized() const { return initialized_; }
    const std::vector<NotificationChannelInfo>& Channels() const { return channels_; }

    // A new blank notice to fill in; none on a device without notifications.
    std::optional<LocalNotification> CreateNotification() const;
    // Null (logged) before Initialize.
    std::shared_ptr<PendingNotification> ScheduleNotification(const LocalNotification& notification);
    // What this manager scheduled that is still pending, in scheduling order.
    std::vector<std::shared_ptr<PendingNotification>> PendingNotifications() const;

    void CancelNotification(int id);
    void CancelAllNotifications();

private:
    bool initialized_ = false;
    std::vector<NotificationChannelInfo> channels_;
    std::vector<std::shared_ptr<PendingNotification>> scheduled_;
};

}  // namespace Platform::Notifications
