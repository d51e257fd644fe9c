#pragma once
// The device's local-notification service, as the game's process sees it: the channels, the schedule and
// what was delivered. The schedule lives in "<data folder>/notifications/schedule.json" (written
// atomically), so a restart finds what the last run left; notices that fell due while the game was not
// running count as delivered at the next start, without a received event. While the game runs, a notice
// that falls due is delivered on the main loop (once per frame) and raises OnNotificationReceived.
// Everything here is main-thread only and reset with every test world (the file stays).
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "platform/notifications/LocalNotification.h"
#include "platform/notifications/NotificationChannelInfo.h"
#include "platform/notifications/PendingNotification.h"

namespace Platform::Notifications {

class DeviceNotifications {
public:
    DeviceNotifications() = delete;

    // Raised for each notice delivered while the game runs, after it left the schedule.
    static inline Engine::Event<const LocalNotification&> OnNotificationReceived;

    // Adds the channels, replacing those with the same id.
    static void RegisterChannels(const std::vector<NotificationChannelInfo>& channels);
    static std::vector<NotificationChannelInfo> Channels();

    // Puts the notice on the schedule; one with the id of a pending notice takes its place. A notice
    // without id gets the lowest positive id not pending.
    static std::shared_ptr<PendingNotification> Schedule(LocalNotification notification, bool reschedule);
    // False when nothing with that id is pending.
    static bool Cancel(int id);
    // Every notice of the app on the device, whoever scheduled it and in whichever run.
    static void CancelAllScheduled();
    // Whether this very entry is still on the schedule (not cancelled, replaced or delivered).
    static bool IsPending(const PendingNotification& entry);

    // ---- test controls ----
    // The schedule, earliest delivery first (ties in scheduling order).
    static std::vector<std::shared_ptr<const PendingNotification>> Pending();
    // The pending notice with that id, or null.
    static std::shared_ptr<const PendingNotification> Find(int id);
    // Delivered since the start of this run, in order (with those found due at start).
    static std::vector<LocalNotification> Delivered();
    // Delivers every pending notice now, whatever its time; or the one with that id (false: none).
    static void DeliverNow();
    static bool DeliverNow(int id);
    // Empties the schedule, the channels and the delivered list, on disk too.
    static void Clear();
    // While set, the manager's CreateNotification gives nothing (a device without notifications).
    static void SetCreateGivesNothing(bool nothing);
    static bool CreateGivesNothing();

private:
    friend class PendingNotification;
    static void EntryChanged(const PendingNotification* entry);
};

}  // namespace Platform::Notifications
