/*
 * Exercises the device's notification schedule and the managers that feed it, on the engine's own
 * clock. Notices enter through a NotificationManager, wait in the schedule shared by the whole
 * device, and reach the subscribed handlers as the world runs. The schedule is also kept in a JSON
 * file under the world's data folder, which lets it outlive a restart. Tests that plant a damaged
 * file write it before the first query, because that query is what loads and judges it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "platform/notifications/DeviceNotifications.h"
#include "platform/notifications/NotificationManager.h"

namespace {

using namespace Platform::Notifications;

class DeviceSchedule : public ::testing::Test {
protected:
    // The body runs after the members are built, so the world and the list of owners already exist
    // when the handler is subscribed.
    DeviceSchedule() { received = Subscribe(); }

    // Each call makes a new list on the heap and keeps it in `owned`. An older handler may still
    // hold its pointer after `received` moves on, and growth of `owned` moves only the owning
    // pointers, never the lists.
    std::vector<std::string>* Subscribe() {
        auto* seen = new std::vector<std::string>();
        owned.emplace_back(seen);
        DeviceNotifications::OnNotificationReceived.Subscribe(
            [seen](const LocalNotification& n) { seen->push_back(n.title); });
        return seen;
    }

    // Each call adds another manager, so a test can have several sharing one device schedule.
    NotificationManager* Manager(const char* channel = "Main") {
        auto* go = Engine::GameObject::Create("NotificationManager");
        auto* m = go->AddComponent<NotificationManager>();
        EXPECT_TRUE(m->Initialize({{channel, "Main channel", "What the tests send", {}}}));
        return m;
    }

    // A notice from the manager, due in `seconds`.
    std::shared_ptr<PendingNotification> Send(NotificationManager* m, const std::string& title, double seconds,
                                              std::optional<int> id = std::nullopt) {
        auto n = m->CreateNotification();
        EXPECT_TRUE(n);
        n->id = id;
        n->title = title;
        n->group = "Main";
        // The due time counts from the engine clock, so running the world or advancing the clock
        // brings it nearer.
        n->deliveryTime = Engine::Clock::Now().AddSeconds(seconds);
        return m->ScheduleNotification(*n);
    }

    // Titles come in order of due time, not of scheduling; the tests compare whole lists and rely
    // on this.
    static std::vector<std::string> PendingTitles() {
        std::vector<std::string> out;
        for (const auto& p : DeviceNotifications::Pending()) out.push_back(p->Notification().title);
        return out;
    }
    static std::vector<std::string> DeliveredTitles() {
        std::vector<std::string> out;
        for (const auto& n : DeviceNotifications::Delivered()) out.push_back(n.title);
        return out;
    }
    std::filesystem::path File() const { return world.dataDir() / "notifications" / "schedule.json"; }

    // Half-second frames let a test stop just short of a due time: 9.5 seconds are 19 frames, one
    // before a notice due at 10.
    Engine::TestWorld world{Engine::FixedFrame{0.5f}};
    std::vector<std::unique_ptr<std::vector<std::string>>> owned;
    std::vector<std::string>* received = nullptr;
};

TEST_F(DeviceSchedule, TheScheduleOutlivesARestartAndWhatFellDueMeanwhileCountsAsDelivered) {
    NotificationManager* m = Manager();
    Send(m, "in an hour", 3600, 11);
    // The flag is set on the returned pending notice after scheduling, so the saved file has to
    // pick up that later change too.
    Send(m, "in three hours", 3 * 3600, 12)->SetReschedule(true);
    world.Restart();
    received = Subscribe();
    ASSERT_EQ(PendingTitles(), (std::vector<std::string>{"in an hour", "in three hours"}));
    EXPECT_TRUE(DeviceNotifications::Find(12)->Reschedule());
    EXPECT_EQ(DeviceNotifications::Channels().at(0).name, "Main channel");

    // Moves the clock without running a frame, so nothing is delivered live. Two hours pass the
    // first notice and leave the second an hour ahead; the restart then sorts them into delivered
    // and pending.
    Engine::Clock::Advance(2 * 3600);
    world.Restart();
    received = Subscribe();
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"in three hours"}));
    EXPECT_EQ(DeliveredTitles(), (std::vector<std::string>{"in an hour"}));
    EXPECT_TRUE(received->empty()) << "shown by the device while the game was away";
}

TEST_F(DeviceSchedule, ADueNoticeIsDeliveredOnTheMainLoop) {
    NotificationManager* m = Manager();
    // The later notice is scheduled first, so the delivery order can only come from the due times.
    Send(m, "later", 20);
    Send(m, "soon", 10);
    world.RunFor(9.5f);
    EXPECT_TRUE(received->empty());
    world.RunFor(1);
    EXPECT_EQ(*received, (std::vector<std::string>{"soon"}));
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"later"}));
    world.RunFor(10);
    EXPECT_EQ(*received, (std::vector<std::string>{"soon", "later"}));
    EXPECT_TRUE(m->PendingNotifications().empty());
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Info, "delivered"));
}

TEST_F(DeviceSchedule, CancelsReachByIdTheManagersOwnOrTheWholeDevice) {
    NotificationManager* first = Manager();
    NotificationManager* second = Manager();
    Send(first, "a", 60, 1);
    Send(first, "b", 70, 2);
    Send(second, "c", 80, 3);
    second->CancelNotification(1);
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"b", "c"})) << "by id, whoever scheduled it";

    // Takes only this manager's remaining notice "b"; "c" belongs to the second manager and stays.
    first->CancelAllNotifications();
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(second->PendingNotifications().size(), 1u);

    Send(first, "d", 90, 4);
    DeviceNotifications::CancelAllScheduled();
    EXPECT_TRUE(PendingTitles().empty());
    // A cancel made on the device must also empty the managers' own lists.
    EXPECT_TRUE(first->PendingNotifications().empty());
    // 120 seconds go past the latest due time of 90, so a cancelled notice that was still armed
    // would show up.
    world.RunFor(120);
    EXPECT_TRUE(received->empty());
}

TEST_F(DeviceSchedule, IdsAreGivenWhenMissingAndAReusedIdReplaces) {
    NotificationManager* m = Manager();
    EXPECT_EQ(Send(m, "first", 60)->Id(), 1);
    EXPECT_EQ(Send(m, "five", 60, 5)->Id(), 5);
    // An explicit 5 does not move the numbering: the next notice without an id gets 2, not 6.
    EXPECT_EQ(Send(m, "second", 60)->Id(), 2);
    // Taken before the replacement, so the old entry can be asked about after its id has passed to
    // another notice.
    auto old = DeviceNotifications::Find(5);
    Send(m, "five again", 30, 5);
    EXPECT_EQ(DeviceNotifications::Find(5)->Notification().title, "five again");
    EXPECT_FALSE(DeviceNotifications::IsPending(*old));
    // "five again" is due at 30 seconds and leads; the other two tie at 60 and keep the order they
    // were scheduled in.
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"five again", "first", "second"}));
}

TEST_F(DeviceSchedule, TestControlsAndRefusals) {
    // Built by hand because Manager() would initialise it, and the refusals before that are what
    // is tested first.
    auto* go = Engine::GameObject::Create("NotificationManager");
    auto* m = go->AddComponent<NotificationManager>();
    LocalNotification early;
    early.title = "too early";
    EXPECT_FALSE(m->ScheduleNotification(early));
    world.ExpectLogged(Engine::LogLevel::Error, "scheduled before Initialize; dropped (\"too early\")");
    EXPECT_FALSE(m->Initialize({}));
    world.ExpectLogged(Engine::LogLevel::Error, "cannot initialise without channels");
    EXPECT_FALSE(m->Initialize({{"", "nameless", "", {}}}));
    world.ExpectLogged(Engine::LogLevel::Error, "a channel has no id (\"nameless\")");
    // A refused Initialize leaves the manager unchanged, so the valid call that follows can still
    // succeed.
    EXPECT_FALSE(m->IsInitialized());
    ASSERT_TRUE(m->Initialize({{"Main", "Main channel", "", {}}}));
    EXPECT_FALSE(m->Initialize({{"Other", "Other", "", {}}})) << "once";
    world.ExpectLogged(Engine::LogLevel::Error, "NotificationManager: already initialised");

    DeviceNotifications::SetCreateGivesNothing(true);
    EXPECT_FALSE(m->CreateNotification());
    // Switched back before Send, which needs a notice to fill in.
    DeviceNotifications::SetCreateGivesNothing(false);

    Send(m, "a", 3600, 1);
    Send(m, "b", 7200, 2);
    // Delivers inside the call and long before the due time; an unknown id gives false.
    EXPECT_TRUE(DeviceNotifications::DeliverNow(2));
    EXPECT_FALSE(DeviceNotifications::DeliverNow(9));
    EXPECT_EQ(*received, (std::vector<std::string>{"b"}));
    // Without an id it delivers what is still pending, here only "a".
    DeviceNotifications::DeliverNow();
    EXPECT_EQ(*received, (std::vector<std::string>{"b", "a"}));
    DeviceNotifications::Clear();
    EXPECT_TRUE(DeviceNotifications::Delivered().empty());
    // The restart reads the file again, which shows that Clear emptied the saved schedule and
    // channels and not just the lists in memory.
    world.Restart();
    EXPECT_TRUE(DeviceNotifications::Pending().empty());
    EXPECT_TRUE(DeviceNotifications::Channels().empty());
}

TEST_F(DeviceSchedule, AScheduleWithAnOutOfRangeTimeOrIdIsSetAsideNotCast) {
    // 1e19 is beyond a signed 64-bit integer, and 4294967296 is 2 to the 32nd, which a plain cast
    // to 32 bits would turn into 0, a believable id. The other two are a negative time and a
    // fractional id.
    for (const char* bad : {R"("deliveryTime":1e19,"id":1)", R"("deliveryTime":-1,"id":1)",
                            R"("deliveryTime":5,"id":4294967296)", R"("deliveryTime":5,"id":1.5)"}) {
        SCOPED_TRACE(bad);
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << R"({"channels":[],"pending":[{"title":"x",)" << bad << "}]}";
        EXPECT_TRUE(DeviceNotifications::Pending().empty());
        world.ExpectLogged(Engine::LogLevel::Error, "is no whole number");
        world.ExpectLogged(Engine::LogLevel::Error, "the broken schedule was kept as");
        // The restart makes the next round load its own file, and removing the folder clears this
        // round's kept copy.
        world.Restart();
        std::filesystem::remove_all(File().parent_path());
    }
}

TEST_F(DeviceSchedule, ABrokenScheduleIsSetAsideAndReported) {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()) << "{ not json";
    EXPECT_TRUE(DeviceNotifications::Pending().empty());
    world.ExpectLogged(Engine::LogLevel::Error, "is unreadable");
    world.ExpectLogged(Engine::LogLevel::Error, "the broken schedule was kept as");
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".corrupt-1"));

    // With the broken file moved away, a new schedule must save and load as usual.
    Send(Manager(), "fresh", 60);
    world.Restart();
    EXPECT_EQ(PendingTitles(), (std::vector<std::string>{"fresh"}));
}

}  // namespace
