/*
 * Passes the game's notices on to the device's service and keeps the entries that come back in
 * scheduled_. Nothing tells that list when a notice is delivered, or cancelled elsewhere, so
 * readers ask IsPending before they use an entry. Initialize must succeed before
 * ScheduleNotification puts anything on the schedule.
 */
#include "platform/notifications/NotificationManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "platform/notifications/DeviceNotifications.h"

namespace Platform::Notifications {

bool NotificationManager::Initialize(const std::vector<NotificationChannelInfo>& channels) {
    if (initialized_) {
        Engine::LogError("NotificationManager: already initialised");
        return false;
    }
    if (channels.empty()) {
        Engine::LogError("NotificationManager: cannot initialise without channels");
        return false;
    }
    // Ids are checked before anything is registered, so a refused call changes nothing and may be
    // repeated with a corrected list.
    for (const auto& c : channels)
        if (c.id.empty()) {
            Engine::LogError("NotificationManager: a channel has no id (\"" + c.name + "\")");
            return false;
        }
    DeviceNotifications::RegisterChannels(channels);
    channels_ = channels;
    initialized_ = true;
    return true;
}

std::optional<LocalNotification> NotificationManager::CreateNotification() const {
    if (DeviceNotifications::CreateGivesNothing()) return std::nullopt;
    return LocalNotification{};
}

std::shared_ptr<PendingNotification> NotificationManager::ScheduleNotification(const LocalNotification& notification) {
    if (!initialized_) {
        Engine::LogError("NotificationManager: a notice was scheduled before Initialize; dropped (\"" +
                         notification.title + "\")");
        return nullptr;
    }
    auto entry = DeviceNotifications::Schedule(notification, false);
    // Drops entries that have left the schedule, so the list does not grow with each delivery. If
    // the new notice took the place of pending id 5, the old entry 5 goes here too.
    std::erase_if(scheduled_, [](const auto& p) { return !DeviceNotifications::IsPending(*p); });
    scheduled_.push_back(entry);
    return entry;
}

std::vector<std::shared_ptr<PendingNotification>> NotificationManager::PendingNotifications() const {
    std::vector<std::shared_ptr<PendingNotification>> out;
    for (const auto& p : scheduled_)
        if (DeviceNotifications::IsPending(*p)) out.push_back(p);
    return out;
}

void NotificationManager::CancelNotification(int id) {
    DeviceNotifications::Cancel(id);
    std::erase_if(scheduled_, [id](const auto& p) { return p->Id() == id; });
}

void NotificationManager::CancelAllNotifications() {
    // The check matters because ids are reused: once this manager's notice 1 is delivered, another
    // caller's notice may get id 1, and cancelling by id alone would remove that one.
    for (const auto& p : scheduled_)
        if (DeviceNotifications::IsPending(*p)) DeviceNotifications::Cancel(p->Id());
    scheduled_.clear();
}

}  // namespace Platform::Notifications

ENGINE_COMPONENT(Platform::Notifications::NotificationManager)
