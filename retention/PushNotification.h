#pragma once
// The game's local notifications: the seven channels, the come-back and daily-gift reminders, and the
// lives and cupcake notices other components ask for. Registered as the PushNotification service when it
// wakes and kept across scene loads; it makes a notification manager of its own when the scene gives it
// none. The first start of a run (or the first regained focus with a manager not yet set up) sets the
// channels up, withdraws whatever an earlier run left on the device and queues the come-back notices.
// Each notice is queued under its channel's number; an id is queued at most once until a cancel of that
// id (or the set-up's cancel-all) frees it again. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "platform/notifications/LocalNotification.h"
#include "platform/notifications/NotificationManager.h"
#include "platform/notifications/PendingNotification.h"
#include "retention/NotificationChannel.h"

class PushNotification : public Engine::Component {
public:
    static constexpr const char* APP_ICON_SMALL = "icon_small";
    static constexpr const char* APP_ICON_LARGE = "truck";
    // The player's switch (1 on, 0 off); while it is stored off nothing is queued. Missing counts as on.
    static constexpr const char* kNotificationSettingKey = "key_notification_setting";

    Engine::Ref<Platform::Notifications::NotificationManager> manager;
    ENGINE_FIELDS(PushNotification, manager)

    // Set whenever something was queued and on the frame after focus returns; cleared every frame.
    bool updatePendingNotifications = false;
    // What is queued in this run, one entry per id.
    std::vector<Platform::Notifications::LocalNotification> listNotifications;

    // Queues one notice on the channel named by channelId (id 0 and group "DefaultChannel" for an empty
    // one; id 0 for a name that is no channel). Nothing when the id is queued already, when the device
    // gives no notification, or while the player's switch is off.
    void SendNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime,
                          std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                          const std::string& smallIcon, const std::string& largeIcon);
    // Withdraws the pending notice of that id and frees the id for a later notice.
    void CancelPendingNotificationById(int notificationId);
    void CancelPendingNotificationItem(const Platform::Notifications::PendingNotification& item);
    // Come back tomorrow (id 6), from now.
    void PlayGameReminder();
    // The daily gift (id 4) at 08:00: today, or tomorrow when the hour is past 7 or `receive` is set.
    void DailyRewardResetReminder(bool receive);
    void InitChannels();
    void UpdatePendingNotifications();

    // Connected to nothing: they only build their log texts.
    void OnDelivered(const Platform::Notifications::PendingNotification& deliveredNotification);
    void OnExpired(const Platform::Notifications::PendingNotification& expiredNotification);
    void QueueEvent(const std::string& eventText);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    Engine::Task<> UpdatePendingNotificationsNextFrame();
    std::optional<Engine::Event<const Platform::Notifications::LocalNotification&>::Id> receivedSubscription_;
};
