/*
 * Keeps a schedule of local notifications in memory, mirrors it to a JSON file and delivers
 * entries when their time comes. Loaded opens the file on first use, and the methods that change
 * channels or pending entries save the whole schedule again afterwards. A frame system looks for
 * due entries; delivery moves them from pending to delivered, saves, and only then calls the
 * received handlers. Entries are shared objects, so the handle that Schedule returns is the very
 * entry in the list, and several checks go by its address and not its id.
 */
#include "platform/notifications/DeviceNotifications.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "platform/WholeNumber.h"

namespace Platform::Notifications {
namespace {

namespace fs = std::filesystem;

struct State {
    // Set at the first attempt, even when the file is missing or broken, so the file is read at
    // most once until a reset.
    bool loaded = false;
    bool writeBlocked = false;  // a broken file that could not be set aside is never written over
    fs::path file;
    std::vector<NotificationChannelInfo> channels;
    std::vector<std::shared_ptr<PendingNotification>> pending;
    // Lives in memory only: Save does not write it, so a new run starts with just the notices that
    // fell due while it was away.
    std::vector<LocalNotification> delivered;
    bool createGivesNothing = false;
};

State& S() {
    static State s;
    return s;
}

Engine::StaticReset reset{[] {
    // Forgets the state in memory but leaves the file alone; the next use reads the schedule from
    // disk again.
    S() = State{};
    DeviceNotifications::OnNotificationReceived.Clear();
}};

fs::path ScheduleFile() {
    return fs::path(Engine::Application::persistentDataPath()) / "notifications" / "schedule.json";
}

Engine::Json ToJson(const NotificationChannelInfo& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"options",
             {{"importance", c.options.importance},
              {"showsBadge", c.options.showsBadge},
              {"vibrates", c.options.vibrates}}}};
}

NotificationChannelInfo ChannelFromJson(const Engine::Json& j) {
    NotificationChannelInfo c;
    // The id is the one required field: without it this throws, and Loaded then gives up the whole
    // schedule, not just this channel. The other fields fall back to defaults.
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    if (auto o = j.find("options"); o != j.end()) {
        c.options.importance = o->value("importance", c.options.importance);
        c.options.showsBadge = o->value("showsBadge", c.options.showsBadge);
        c.options.vibrates = o->value("vibrates", c.options.vibrates);
    }
    return c;
}

Engine::Json ToJson(const PendingNotification& p) {
    const LocalNotification& n = p.Notification();
    Engine::Json j = {{"id", p.Id()},
                      {"title", n.title},
                      {"body", n.body},
                      {"group", n.group},
                      {"deliveryTime", n.deliveryTime.Ticks()},
                      {"smallIcon", n.smallIcon},
                      {"largeIcon", n.largeIcon},
                      {"badgeNumber", nullptr},
                      {"reschedule", p.Reschedule()}};
    // Stays null unless a number is set, so a badge of 0 remains distinct from no badge.
    // PendingFromJson reads both null and a missing key as no badge.
    if (n.badgeNumber) j["badgeNumber"] = *n.badgeNumber;
    return j;
}

std::shared_ptr<PendingNotification> PendingFromJson(const Engine::Json& j) {
    LocalNotification n;
    // The bounds handed over are those of the 32-bit int that the result is cast to. A missing
    // "id" or "deliveryTime" throws, as neither has a usable default.
    n.id = static_cast<int>(WholeNumber(j.at("id"), INT32_MIN, INT32_MAX, "a notice's \"id\""));
    n.title = j.value("title", "");
    n.body = j.value("body", "");
    n.group = j.value("group", "");
    n.deliveryTime =
        Engine::DateTime(WholeNumber(j.at("deliveryTime"), 0, Engine::MaxTicks, "a notice's \"deliveryTime\""));
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    if (auto b = j.find("badgeNumber"); b != j.end() && !b->is_null())
        n.badgeNumber = static_cast<int>(WholeNumber(*b, INT32_MIN, INT32_MAX, "a notice's \"badgeNumber\""));
    return std::make_shared<PendingNotification>(std::move(n), j.value("reschedule", false));
}

// Renames the broken file to the first free name, such as "schedule.json.corrupt-1", or "-2" when
// that exists. A failed rename ends the search at once; false tells Loaded to block writing.
bool SetAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        // The check is needed because a rename can replace an existing file, which would lose a
        // copy kept earlier.
        if (fs::exists(aside, ec)) continue;
        fs::rename(file, aside, ec);
        if (ec) break;
        Engine::LogError("Notifications: the broken schedule was kept as '" + aside.string() + "'");
        return true;
    }
    Engine::LogError("Notifications: cannot set aside '" + file.string() + "' (" + ec.message() +
                     "); the schedule will not be written over it");
    return false;
}

// Writes all channels and pending entries each time. It relies on Loaded having set the file path,
// so callers must have gone through Loaded first.
void Save() {
    State& s = S();
    if (s.writeBlocked) {
        Engine::LogError("Notifications: the schedule is not saved, '" + s.file.string() + "' is a broken file");
        return;
    }
    Engine::Json doc = {{"channels", Engine::Json::array()}, {"pending", Engine::Json::array()}};
    for (const auto& c : s.channels) doc["channels"].push_back(ToJson(c));
    for (const auto& p : s.pending) doc["pending"].push_back(ToJson(*p));
    // A failed write is only logged: the change stays in memory and reaches the disk with the next
    // save that works.
    if (!Engine::Assets::WriteFileAtomic(s.file, Engine::JsonText(doc, 2)))
        Engine::LogError("Notifications: the schedule could not be written to '" + s.file.string() + "'");
}

// A notice is due at its exact tick, not just after it.
bool Due(const PendingNotification& p, std::int64_t now) { return p.Notification().deliveryTime.Ticks() <= now; }

// What an earlier run left. Notices that fell due since were shown by the device while the game was away.
State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.file = ScheduleFile();
    std::error_code ec;
    if (!fs::exists(s.file, ec)) return s;
    auto text = Engine::Assets::ReadFile(s.file);
    try {
        if (!text) throw std::runtime_error("cannot be read");
        const Engine::Json doc = Engine::ParseJson(*text, s.file.string());
        // Both lists are parsed before either is stored, so one bad entry cannot leave half a
        // schedule behind.
        std::vector<NotificationChannelInfo> channels;
        std::vector<std::shared_ptr<PendingNotification>> pending;
        for (const auto& c : doc.at("channels")) channels.push_back(ChannelFromJson(c));
        for (const auto& p : doc.at("pending")) pending.push_back(PendingFromJson(p));
        s.channels = std::move(channels);
        s.pending = std::move(pending);
    } catch (const std::exception& e) {
        Engine::LogError("Notifications: the schedule '" + s.file.string() + "' is unreadable (" + e.what() +
                         "); starting with an empty one");
        // Once the broken file has been moved, its name is free and saving works as usual. If it
        // could not be moved, saving stays blocked until a reset.
        s.writeBlocked = !SetAside(s.file);
        return s;
    }
    const std::int64_t now = Engine::Clock::NowTicks();
    const auto before = s.pending.size();
    // These go straight to the delivered list, without a call to the received handlers, unlike
    // notices that fall due during the run.
    std::erase_if(s.pending, [&](const std::shared_ptr<PendingNotification>& p) {
        if (!Due(*p, now)) return false;
        s.delivered.push_back(p->Notification());
        return true;
    });
    // Without this save, the next run would find the same overdue notices and count them as
    // delivered again.
    if (s.pending.size() != before) Save();
    return s;
}

// Takes the entries out of the schedule first, so that a received handler may schedule again.
void Deliver(std::vector<std::shared_ptr<PendingNotification>> due) {
    if (due.empty()) return;
    State& s = S();
    // Matches by address, so only the very entries handed in are removed, even if another has the
    // same id.
    std::erase_if(s.pending, [&](const auto& p) { return std::find(due.begin(), due.end(), p) != due.end(); });
    Save();
    for (const auto& p : due) {
        s.delivered.push_back(p->Notification());
        Engine::Log("Notifications: delivered #" + std::to_string(p->Id()) + " \"" + p->Notification().title + "\"");
    }
    // A separate loop, so that the first handler already finds the whole batch in Delivered() and
    // none of it still pending.
    for (const auto& p : due) DeviceNotifications::OnNotificationReceived.Invoke(p->Notification());
}

// Only a schedule this run has opened can hold anything due.
void DeliverDue() {
    // Uses S() and not Loaded(), so the frame system never opens the file by itself.
    State& s = S();
    if (!s.loaded || s.pending.empty()) return;
    const std::int64_t now = Engine::Clock::NowTicks();
    // Collected into a list of its own first, because Deliver removes from the pending list and
    // would upset a loop over it.
    std::vector<std::shared_ptr<PendingNotification>> due;
    for (const auto& p : s.pending)
        if (Due(*p, now)) due.push_back(p);
    // Earliest first; the stable sort keeps notices with equal times in the order they have in the
    // schedule.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->Notification().deliveryTime < b->Notification().deliveryTime;
    });
    Deliver(std::move(due));
}

Engine::FrameSystem deliverySystem{Engine::FramePhase::EveryUpdate, 50, &DeliverDue};

}  // namespace

void PendingNotification::SetReschedule(bool reschedule) {
    reschedule_ = reschedule;
    // The flag changes on any handle, but the file is written only while the entry is still
    // pending.
    DeviceNotifications::EntryChanged(this);
}

// Looks for the entry by address. A handle that was cancelled, delivered or replaced is not found,
// and nothing is saved, even if its id is in use again.
void DeviceNotifications::EntryChanged(const PendingNotification* entry) {
    State& s = S();
    for (const auto& p : s.pending)
        if (p.get() == entry) {
            Save();
            return;
        }
}

void DeviceNotifications::RegisterChannels(const std::vector<NotificationChannelInfo>& channels) {
    State& s = Loaded();
    for (const auto& c : channels) {
        // A known id is overwritten in place and keeps its position; channels registered earlier
        // but absent from this list stay.
        auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](const auto& k) { return k.id == c.id; });
        if (it != s.channels.end()) *it = c;
        else s.channels.push_back(c);
    }
    Save();
}

std::vector<NotificationChannelInfo> DeviceNotifications::Channels() { return Loaded().channels; }

std::shared_ptr<PendingNotification> DeviceNotifications::Schedule(LocalNotification notification, bool reschedule) {
    State& s = Loaded();
    if (!notification.id) {
        // Takes the lowest positive id that no pending entry has: with 1, 2 and 4 pending it picks
        // 3. Delivered notices are not looked at, so their ids come back into use.
        int id = 1;
        while (std::any_of(s.pending.begin(), s.pending.end(), [id](const auto& p) { return p->Id() == id; })) ++id;
        notification.id = id;
    }
    const int id = *notification.id;
    // Scheduling an id again replaces its pending entry. The old handle stays readable, but
    // IsPending is false for it from here on.
    std::erase_if(s.pending, [id](const auto& p) { return p->Id() == id; });
    auto entry = std::make_shared<PendingNotification>(std::move(notification), reschedule);
    s.pending.push_back(entry);
    Save();
    return entry;
}

bool DeviceNotifications::Cancel(int id) {
    State& s = Loaded();
    // An unknown id returns before the save, so the file is not rewritten for nothing.
    if (std::erase_if(s.pending, [id](const auto& p) { return p->Id() == id; }) == 0) return false;
    Save();
    return true;
}

void DeviceNotifications::CancelAllScheduled() {
    State& s = Loaded();
    if (s.pending.empty()) return;
    s.pending.clear();
    Save();
}

bool DeviceNotifications::IsPending(const PendingNotification& entry) {
    const State& s = Loaded();
    // Goes by address, so a copy of an entry, or an older handle with the same id, does not count
    // as pending.
    return std::any_of(s.pending.begin(), s.pending.end(), [&](const auto& p) { return p.get() == &entry; });
}

std::vector<std::shared_ptr<const PendingNotification>> DeviceNotifications::Pending() {
    const State& s = Loaded();
    // Copies the pointers, not the entries: sorting leaves the schedule's own order alone, and the
    // caller sees later changes to an entry.
    std::vector<std::shared_ptr<const PendingNotification>> out(s.pending.begin(), s.pending.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a->Notification().deliveryTime < b->Notification().deliveryTime;
    });
    return out;
}

std::shared_ptr<const PendingNotification> DeviceNotifications::Find(int id) {
    for (const auto& p : Loaded().pending)
        if (p->Id() == id) return p;
    return nullptr;
}

std::vector<LocalNotification> DeviceNotifications::Delivered() { return Loaded().delivered; }

// Deliver takes its list by value, and it needs that copy here, since it empties the very list it
// was copied from.
void DeviceNotifications::DeliverNow() { Deliver(Loaded().pending); }

bool DeviceNotifications::DeliverNow(int id) {
    for (const auto& p : Loaded().pending)
        if (p->Id() == id) {
            // Deliver erases from the list this loop walks, and a handler may change it further,
            // so the loop must end right after. The braces copy the pointer, which keeps the entry
            // alive meanwhile.
            Deliver({p});
            return true;
        }
    return false;
}

// Also empties the schedule on disk, but leaves the received handlers and the
// SetCreateGivesNothing switch as they are.
void DeviceNotifications::Clear() {
    State& s = Loaded();
    s.channels.clear();
    s.pending.clear();
    s.delivered.clear();
    Save();
}

// Works on S() directly, so setting the switch does not open the schedule. It is never saved, and
// a reset turns it off.
void DeviceNotifications::SetCreateGivesNothing(bool nothing) { S().createGivesNothing = nothing; }
bool DeviceNotifications::CreateGivesNothing() { return S().createGivesNothing; }

}  // namespace Platform::Notifications
