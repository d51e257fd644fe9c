/*
 * Follows local notices from the push service to the device's pending list and back. The service
 * needs one frame to set up its channels, and that start-up withdraws what the last run left and
 * queues the two come-back notices, 5 and 6. The daily gift takes id 4, and the lives notices 1
 * and 2 are queued when focus is lost and withdrawn when it returns. An id holds one pending
 * notice at a time: a second send is dropped until the first is cancelled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/notifications/DeviceNotifications.h"
#include "retention/PushNotification.h"
#include "tests/retention/RetentionFixture.h"

namespace RetentionTesting {
namespace {

using Platform::Notifications::DeviceNotifications;
using Platform::Notifications::PendingNotification;

// The service may use any of these as the body, so the tests ask whether the text is in the set
// and do not expect a fixed one.
const std::set<std::string> kComeBackTexts{
    "\xF0\x9F\x8C\xAD\xF0\x9F\x8D\x95 Customers are missing your food, Chef! Have you opened the restaurant yet? "
    "\xF0\x9F\x8D\x94\xF0\x9F\x8D\x9F",
    "\xF0\x9F\x94\xA5 Now you're cooking! You beat so many levels yesterday! How many can you beat today? "
    "\xF0\x9F\x94\xA5",
    "\xF0\x9F\x8F\x86\xEF\xB8\x8F\xF0\x9F\xA5\x81 Chef is missing you! Come back with us! "
    "\xEF\xB8\x8F\xF0\x9F\x8E\xB5\xEF\xB8\x8F\xF0\x9F\x8D\x92"};
const std::set<std::string> kFullLivesTitles{"Full of lives! \xE2\x99\xA5\xEF\xB8\x8F",
                                             "Full energy! \xF0\x9F\x94\xA5"};

class Notices : public RetentionWorld {
protected:
    // The service as the boot scene has it, through its first frame (the channel set-up).
    PushNotification* Service() {
        auto* go = Engine::GameObject::Create("PushNotification");
        auto* push = go->AddComponent<PushNotification>();
        world.Step();
        return push;
    }
    static std::shared_ptr<const PendingNotification> Pending(int id) { return DeviceNotifications::Find(id); }
    // Sorted, so that the tests compare which ids are pending and do not depend on the order the
    // device lists them in.
    static std::vector<int> PendingIds() {
        std::vector<int> ids;
        for (const auto& p : DeviceNotifications::Pending()) ids.push_back(p->Id());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(Notices, StartUpWithdrawsTheLastRunsNoticesAndQueuesTheComeBackOnes) {
    Engine::Clock::SetLocalNow(At(15, 0));  // a Monday
    // A notice for a single restored life stands in for the leftovers of an earlier run. Its
    // channel gives it id 2, next to the 5 and 6 that start-up queues.
    Service()->SendNotification("left", "over", Engine::Clock::Now().AddHours(2), std::nullopt, false,
                                "OneLiveRestoreChannel", PushNotification::APP_ICON_SMALL,
                                PushNotification::APP_ICON_LARGE);
    ASSERT_EQ(PendingIds(), (std::vector<int>{2, 5, 6}));
    world.Restart();
    ASSERT_EQ(PendingIds(), (std::vector<int>{2, 5, 6})) << "the device kept them";

    // Setting the clock again makes the second run count its delivery times from 15:00 too.
    Engine::Clock::SetLocalNow(At(15, 0));
    PushNotification* push = Service();
    EXPECT_EQ(PendingIds(), (std::vector<int>{5, 6}));
    auto threeDays = Pending(5);
    // Notice 5 goes three days ahead to a fixed hour, while notice 6 keeps the time of day at
    // which it was queued.
    EXPECT_EQ(threeDays->Notification().deliveryTime.Ticks(), At(20, 0, 5));  // Thursday 20:00
    EXPECT_EQ(threeDays->Notification().group, "BackToGameChanel");
    EXPECT_EQ(threeDays->Notification().title, "");
    EXPECT_TRUE(kComeBackTexts.count(threeDays->Notification().body));
    EXPECT_FALSE(threeDays->Reschedule());
    auto tomorrow = Pending(6);
    // One day after the first frame, which falls half a second past 15:00, hence the half second
    // added here.
    EXPECT_EQ(tomorrow->Notification().deliveryTime.Ticks(), At(15, 0, 3) + Engine::TicksPerSecond / 2);
    EXPECT_EQ(tomorrow->Notification().group, "BackToGame1Channel");
    EXPECT_TRUE(kComeBackTexts.count(tomorrow->Notification().body));
    EXPECT_TRUE(tomorrow->Reschedule());
    EXPECT_EQ(tomorrow->Notification().smallIcon, "icon_small");
    EXPECT_EQ(tomorrow->Notification().largeIcon, "truck");
    EXPECT_EQ(ServiceLocator::Instance().Resolve<PushNotification>(), push);

    world.RunFor(60);
    // A minute has passed, so a notice queued anew would be due a minute later. The unchanged time
    // shows that the pending one was kept.
    push->PlayGameReminder();  // Play on the intro screen
    EXPECT_EQ(Pending(6)->Notification().deliveryTime.Ticks(), At(15, 0, 3) + Engine::TicksPerSecond / 2)
        << "queued once already";

    const auto channels = DeviceNotifications::Channels();
    ASSERT_EQ(channels.size(), 7u);
    EXPECT_EQ(channels[5].id, "BackToGameChanel");
    EXPECT_EQ(channels[5].name, "Back To Game");
    EXPECT_EQ(channels[6].name, "Back To Game 1 Day");
    EXPECT_EQ(channels[0].description, "Generic notifications");
}

TEST_F(Notices, AChannelIdNamesTheNoticeId) {
    struct Case {
        const char* channelId;
        int id;
        const char* group;
    };
    // An unknown channel id keeps its name as the group but gets notice id 0. An empty one also
    // gets 0 and falls into the default channel.
    const Case cases[] = {
        {"ReminderChannel", 4, "ReminderChannel"},
        {"CupcakeRefillChannel", 3, "CupcakeRefillChannel"},
        {"NoSuchChannel", 0, "NoSuchChannel"},
        {"", 0, "DefaultChannel"},
    };
    PushNotification* push = Service();
    for (const auto& c : cases) {
        push->SendNotification("t", "b", Engine::Clock::Now().AddHours(1), 7, false, c.channelId, "s", "l");
        auto pending = Pending(c.id);
        ASSERT_TRUE(pending) << c.channelId;
        EXPECT_EQ(pending->Notification().group, c.group) << c.channelId;
        // The -1 stands for a missing badge number, so a lost badge fails the comparison instead
        // of reading an empty optional.
        EXPECT_EQ(pending->Notification().badgeNumber.value_or(-1), 7) << c.channelId;
        push->SendNotification("again", "b", Engine::Clock::Now().AddHours(2), std::nullopt, false, c.channelId, "s",
                               "l");
        EXPECT_EQ(Pending(c.id)->Notification().title, "t") << "an id is queued once: " << c.channelId;
        // Cancelling frees the id. The last two cases share id 0, so without this the fourth
        // notice would be dropped in favour of the third.
        push->CancelPendingNotificationById(c.id);
        EXPECT_FALSE(Pending(c.id)) << c.channelId;
    }
}

TEST_F(Notices, NothingIsQueuedWhileTheSettingIsOffOrTheDeviceGivesNoNotification) {
    // The setting goes off before the service starts, so that start-up's own come-back notices are
    // held back too.
    Engine::PlayerPrefs::SetInt(PushNotification::kNotificationSettingKey, 0);
    PushNotification* push = Service();
    EXPECT_TRUE(PendingIds().empty());
    push->DailyRewardResetReminder(false);
    EXPECT_TRUE(PendingIds().empty());

    Engine::PlayerPrefs::SetInt(PushNotification::kNotificationSettingKey, 1);
    // The device now returns no notification object. If the service marked the id as used all the
    // same, the third call would queue nothing.
    DeviceNotifications::SetCreateGivesNothing(true);
    push->DailyRewardResetReminder(false);
    EXPECT_TRUE(PendingIds().empty());
    DeviceNotifications::SetCreateGivesNothing(false);
    push->DailyRewardResetReminder(false);
    EXPECT_EQ(PendingIds(), (std::vector<int>{4})) << "a notice that was never made does not hold its id";
}

TEST_F(Notices, TheDailyGiftReminderIsForEightOClock) {
    struct Case {
        int hour, minute;
        bool receive;
        int day;
    };
    // Before 08:00 the reminder is for the same day, unless the gift has already been received;
    // from 09:00, or after receiving it at 06:30, it moves to 08:00 on the next day.
    const Case cases[] = {
        {6, 30, false, 2},
        {7, 59, false, 2},
        {9, 0, false, 3},
        {6, 30, true, 3},
    };
    PushNotification* push = Service();
    for (const auto& c : cases) {
        Engine::Clock::SetLocalNow(At(c.hour, c.minute));
        push->DailyRewardResetReminder(c.receive);
        auto gift = Pending(4);
        ASSERT_TRUE(gift);
        EXPECT_EQ(gift->Notification().deliveryTime.Ticks(), At(8, 0, c.day))
            << c.hour << ":" << c.minute << (c.receive ? " received" : "");
        EXPECT_EQ(gift->Notification().title, "Gift await! \xF0\x9F\x8E\x81 ");
        EXPECT_EQ(gift->Notification().group, "ReminderChannel");
        EXPECT_TRUE(gift->Reschedule());
        // Without the cancel, id 4 would stay taken and the following cases would read the first
        // case's time.
        push->CancelPendingNotificationById(4);
    }
    Engine::Clock::SetLocalNow(At(6, 30));
    push->DailyRewardResetReminder(false);
    Engine::Clock::SetLocalNow(At(9, 0));
    // Worked out afresh at 09:00 the reminder would be for the next day, so the old date shows
    // that the first notice was left in place.
    push->DailyRewardResetReminder(false);
    EXPECT_EQ(Pending(4)->Notification().deliveryTime.Ticks(), At(8, 0, 2)) << "a second call queues nothing";
}

class LivesNotices : public Notices {
protected:
    // The service up, then the lives manager started at 09:00 with the given lives and countdown.
    LivesManager* LivesAtNine(int count, double secondsToNextLife) {
        push = Service();
        Engine::Clock::SetLocalNow(At(9, 0));
        // The countdown start is set back by the part already used: 600 seconds left of 30 minutes
        // means a start 20 minutes ago.
        Saved(count, MinutesAgo(30 - secondsToNextLife / 60));
        LivesManager* lives = Started();
        EXPECT_NEAR(lives->SecondsToNextLife(), count < 5 ? secondsToNextLife : 0, 1e-6);
        return lives;
    }
    PushNotification* push = nullptr;
};

TEST_F(LivesNotices, LosingFocusQueuesTheLivesNoticesAndRegainingItWithdrawsThem) {
    LivesAtNine(3, 600);
    Engine::Application::RaiseFocus(false);
    auto all = Pending(1);
    ASSERT_TRUE(all);
    // Two lives are missing at 09:00: 10 minutes for the first and 30 for the second make 09:40.
    // The one-life notice below is due after the first 10.
    EXPECT_EQ(all->Notification().deliveryTime.Ticks(), At(9, 40));
    EXPECT_TRUE(kFullLivesTitles.count(all->Notification().title)) << all->Notification().title;
    EXPECT_EQ(all->Notification().group, "FullLiveRestoreChannel");
    EXPECT_FALSE(all->Reschedule());
    auto one = Pending(2);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->Notification().deliveryTime.Ticks(), At(9, 10)) << "the first of the one-life notices";
    EXPECT_EQ(one->Notification().title, "Life restored! \xF0\x9F\x92\x98\xEF\xB8\x8F");
    EXPECT_EQ(one->Notification().body, "\xE2\x99\xA5\xEF\xB8\x8F One life is restored! Get Cooking! \xF0\x9F\xA4\xA4");

    Engine::Application::RaiseFocus(true);
    EXPECT_FALSE(Pending(1));
    EXPECT_FALSE(Pending(2));
    // Regained focus withdraws only the lives notices and leaves the come-back ones in the queue.
    EXPECT_EQ(PendingIds(), (std::vector<int>{5, 6}));

    Engine::Application::RaiseFocus(false);
    EXPECT_TRUE(Pending(1)) << "a cancel frees the id: every trip away is covered";
    EXPECT_TRUE(Pending(2));
}

TEST_F(LivesNotices, FullLivesQueueNoneAndOneMissingLifeOnlyTheAllLivesNotice) {
    LivesAtNine(5, 0);
    Engine::Application::RaiseFocus(false);
    EXPECT_EQ(PendingIds(), (std::vector<int>{5, 6}));
    Engine::Application::RaiseFocus(true);

    auto& lives = *ServiceLocator::Instance().Resolve<LivesManager>();
    // With one life missing, the next life is also the last, so both notices would be due at
    // 09:30. Only the all-lives one is queued.
    lives.ConsumeLife();
    Engine::Application::RaiseFocus(false);
    EXPECT_EQ(PendingIds(), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(Pending(1)->Notification().deliveryTime.Ticks(), At(9, 30));
}

TEST_F(Notices, RegainedFocusSetsAnUnreadyManagerUpAndMarksTheNextFrame) {
    // Built by hand, because Service() would run the first frame and the manager would be ready
    // before focus returns.
    auto* go = Engine::GameObject::Create("PushNotification");
    auto* push = go->AddComponent<PushNotification>();
    ASSERT_TRUE(push->manager);
    EXPECT_FALSE(push->manager->IsInitialized());
    Engine::Application::RaiseFocus(true);  // before its first frame
    EXPECT_TRUE(push->manager->IsInitialized());
    EXPECT_EQ(PendingIds(), (std::vector<int>{5, 6}));
    // Lowered by hand, so that a raised flag after the next Step can come only from the mark that
    // the focus call left for that frame.
    push->updatePendingNotifications = false;
    world.Step();
    EXPECT_TRUE(push->updatePendingNotifications) << "set on the next frame";
    world.Step();
    EXPECT_FALSE(push->updatePendingNotifications) << "cleared every frame";
    EXPECT_EQ(PendingIds(), (std::vector<int>{5, 6})) << "its start does not set up again";
}

}  // namespace
}  // namespace RetentionTesting
