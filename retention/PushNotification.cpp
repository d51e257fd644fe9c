/*
 * Queues the game's local notices and keeps a list of what was queued, so that one channel holds
 * at most one notice at a time. Awake registers the service and secures a manager; Start, or a
 * regained focus, then sets up the channels, clears old notices and queues the come-back
 * reminders. Every notice goes through SendNotification, which checks the player's switch and the
 * list before it schedules. Cancelling has to go through the methods here as well, because they
 * keep the list in step with the device.
 */
#include "retention/PushNotification.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/FunctionHelper.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/utility/Util.h"
#include "platform/notifications/DeviceNotifications.h"

namespace {

using Platform::Notifications::DeviceNotifications;
using Platform::Notifications::LocalNotification;
using Platform::Notifications::NotificationChannelInfo;
using Platform::Notifications::NotificationManager;
using Platform::Notifications::PendingNotification;
using VeloraModule::Utility::Util;

const std::vector<std::string>& ComeBackTexts() {
    static const std::vector<std::string> texts{
        "🌭🍕 Customers are missing your food, Chef! Have you opened the restaurant yet? 🍔🍟",
        "🔥 Now you're cooking! You beat so many levels yesterday! How many can you beat today? 🔥",
        "🏆️🥁 Chef is missing you! Come back with us! ️🎵️🍒"};
    return texts;
}
const std::vector<std::string>& GiftTexts() {
    // The formatter does not settle on one layout for these emoji widths.
    // clang-format off
    static const std::vector<std::string> texts{"🎁 Come grab your HUGE daily prize! You've earned it! 🎉",
                                                "💘️ Did you receive the gift today? 🎊️🎶",
                                                "☀️ Today is a beautiful day, Chef has just sent you a special gift, "
                                                "take a chance to check it out ️🎈"};
    // clang-format on
    return texts;
}
constexpr const char* kGiftTitle = "Gift await! 🎁 ";

// The first text of each entry must equal the enumerator's name, because ChannelId produces that
// name and SendNotification files the notice under it.
const std::vector<NotificationChannelInfo>& Channels() {
    static const std::vector<NotificationChannelInfo> channels{
        {"DefaultChannel", "Default Game Channel", "Generic notifications", {}},
        {"FullLiveRestoreChannel", "Full Lives Restore", "Lives restore notifications", {}},
        {"OneLiveRestoreChannel", "One Live Restore", "One live restore notifications", {}},
        {"CupcakeRefillChannel", "Cupcake Refill", "Cupcake refill notifications", {}},
        {"ReminderChannel", "Reminder Channel", "Reminder notifications", {}},
        {"BackToGameChanel", "Back To Game", "Reminder notifications", {}},
        {"BackToGame1Channel", "Back To Game 1 Day", "Reminder notifications", {}}};
    return channels;
}

std::string ChannelId(NotificationChannel channel) { return Engine::EnumName(channel); }

}  // namespace

void PushNotification::Awake() {
    ServiceLocator::Instance().Register<PushNotification>(this);
    // A manager assigned in the scene is used as it is. One created here sits on its own object,
    // which must be kept across scene loads separately.
    if (!manager) {
        auto* holder = Engine::GameObject::Create("NotificationManager");
        manager = holder->AddComponent<NotificationManager>();
        Engine::DontDestroyOnLoad(holder);
    }
    Engine::DontDestroyOnLoad(&gameObject());
}

void PushNotification::Start() {
    // Awake has already filled in the manager by now. The check keeps a manager that is already
    // set up from having its pending notices cancelled again.
    if (manager && !manager->IsInitialized()) InitChannels();
}

void PushNotification::Update() { UpdatePendingNotifications(); }

// The order matters: the channels are set up first, then old notices are withdrawn, and only then
// are new ones queued. Queued any earlier, the new reminders would be cancelled along with the
// old.
void PushNotification::InitChannels() {
    if (!manager) {
        Engine::LogError("PushNotification: no notification manager; the channels are not set up");
        return;
    }
    manager->Initialize(Channels());
    manager->CancelAllNotifications();
    DeviceNotifications::CancelAllScheduled();
    // Without this, ids left in the list would make SendNotification drop the reminders queued
    // below.
    listNotifications.clear();  // what the cancels withdrew may be queued again
    // Drops the handler of an earlier set-up, so a repeated call does not log each received notice
    // twice.
    if (receivedSubscription_) DeviceNotifications::OnNotificationReceived.Unsubscribe(*receivedSubscription_);
    receivedSubscription_ =
        DeviceNotifications::OnNotificationReceived.Subscribe([](const LocalNotification& received) {
            FunctionHelper::ShowDebug("Notification received: " + received.title);
        });

    // Counted from midnight, not from now: a set-up at any hour on the 10th gives 20:00 on the
    // 13th.
    const Engine::DateTime inThreeDays = Engine::Clock::Today().AddDays(3).AddHours(20);
    SendNotification("", Util::GetRandomNotificationContent(ComeBackTexts()), inThreeDays, std::nullopt, false,
                     ChannelId(NotificationChannel::BackToGameChanel), APP_ICON_SMALL, APP_ICON_LARGE);
    PlayGameReminder();
}

void PushNotification::SendNotification(const std::string& title, const std::string& body,
                                        Engine::DateTime deliveryTime, std::optional<int> badgeNumber, bool reschedule,
                                        const std::string& channelId, const std::string& smallIcon,
                                        const std::string& largeIcon) {
    // Stops new notices only; those already scheduled stay until they are cancelled.
    if (Engine::PlayerPrefs::GetInt(kNotificationSettingKey, 1) == 0) return;
    if (!manager) {
        Engine::LogError("PushNotification: no notification manager; \"" + channelId + "\" is not queued");
        return;
    }
    std::optional<LocalNotification> notification = manager->CreateNotification();
    if (!notification) return;
    notification->title = title;
    notification->body = body;
    notification->group = channelId.empty() ? ChannelId(NotificationChannel::DefaultChannel) : channelId;
    notification->deliveryTime = deliveryTime;
    notification->smallIcon = smallIcon;
    notification->largeIcon = largeIcon;
    // The channel's number serves as the notice id, so "ReminderChannel" gives 4. Two notices on
    // one channel therefore share an id and count as duplicates below.
    notification->id = static_cast<int>(Util::ParseEnumType<NotificationChannel>(channelId));
    if (badgeNumber) notification->badgeNumber = badgeNumber;

    const int id = *notification->id;
    // The first notice wins: a later one with the same id is dropped, even if its text or time
    // differs. To replace a queued notice, cancel its id first.
    if (std::any_of(listNotifications.begin(), listNotifications.end(),
                    [id](const LocalNotification& queued) { return queued.id == id; }))
        return;
    auto scheduled = manager->ScheduleNotification(*notification);
    if (!scheduled) return;
    // Listed only after scheduling succeeded, so a failed attempt leaves the id free for another
    // try.
    listNotifications.push_back(*notification);
    scheduled->SetReschedule(reschedule);
    updatePendingNotifications = true;
}

void PushNotification::CancelPendingNotificationById(int notificationId) {
    if (manager) manager->CancelNotification(notificationId);
    // Frees the id even when there is no manager to cancel with.
    std::erase_if(listNotifications, [notificationId](const LocalNotification& n) { return n.id == notificationId; });
}

void PushNotification::CancelPendingNotificationItem(const PendingNotification& item) {
    CancelPendingNotificationById(item.Id());
}

void PushNotification::PlayGameReminder() {
    // Exactly one day after the call, so the hour follows the time of play, unlike the fixed 20:00
    // of the three-day notice.
    SendNotification("", Util::GetRandomNotificationContent(ComeBackTexts()), Engine::Clock::Now().AddDays(1),
                     std::nullopt, true, ChannelId(NotificationChannel::BackToGame1Channel), APP_ICON_SMALL,
                     APP_ICON_LARGE);
}

void PushNotification::DailyRewardResetReminder(bool receive) {
    Engine::DateTime day = Engine::Clock::Today();
    // At 07:59 the hour is 7 and the notice is set for 08:00 today; from 08:00 on it moves to
    // tomorrow. A gift already received moves it to tomorrow at any hour, so 06:00 with receive
    // set also gives tomorrow at 08:00.
    if (Engine::Clock::Now().Hour() > 7 || receive) day = day.AddDays(1);
    SendNotification(kGiftTitle, Util::GetRandomNotificationContent(GiftTexts()), day.AddHours(8), std::nullopt, true,
                     ChannelId(NotificationChannel::ReminderChannel), APP_ICON_SMALL, APP_ICON_LARGE);
}

void PushNotification::UpdatePendingNotifications() { updatePendingNotifications = false; }

void PushNotification::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !manager) return;
    // Covers focus arriving while the manager is not yet set up; the same check in Start then
    // finds the work done.
    if (!manager->IsInitialized()) InitChannels();
    Engine::Run(UpdatePendingNotificationsNextFrame(), this);
}

Engine::Task<> PushNotification::UpdatePendingNotificationsNextFrame() {
    // Waiting a frame puts the flag after the current frame's Update, which would otherwise be
    // able to clear it at once.
    co_await Engine::NextFrame();
    updatePendingNotifications = true;
}

void PushNotification::OnDelivered(const PendingNotification& deliveredNotification) {
    const auto& n = deliveredNotification.Notification();
    FunctionHelper::ShowDebug("Delivered notification #" + std::to_string(deliveredNotification.Id()) + ": " + n.title +
                              " - " + n.body);
}

void PushNotification::OnExpired(const PendingNotification& expiredNotification) {
    const auto& n = expiredNotification.Notification();
    FunctionHelper::ShowDebug("Expired notification #" + std::to_string(expiredNotification.Id()) + ": " + n.title +
                              " - " + n.body);
}

void PushNotification::QueueEvent(const std::string&) {}

void PushNotification::OnDestroy() {
    // The event is shared and not owned by this component, so the handler has to be taken off here
    // or it would stay subscribed after the component is gone.
    if (receivedSubscription_) DeviceNotifications::OnNotificationReceived.Unsubscribe(*receivedSubscription_);
    receivedSubscription_.reset();
    ServiceLocator::Instance().Remove<PushNotification>(this);
}

ENGINE_COMPONENT(PushNotification)
