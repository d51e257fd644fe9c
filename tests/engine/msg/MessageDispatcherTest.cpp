/*
 * Checks that MessageDispatcher hands a message to the recipient's listeners for its type before
 * SendMessage returns, and how the listener list behaves when it changes in the middle of a
 * delivery. Each handler appends to the fixture's list of heard strings, so comparing that list
 * checks who ran, how often and in what order. The changes tried from inside a handler are
 * removing listeners, adding one, destroying the owner and throwing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/msg/MessageDispatcher.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// Members are built in the order declared, so the world must stay first: it has to exist before
// the two objects are created, and it outlives the other members.
struct MessageDispatcherTest : ::testing::Test {
    TestWorld world{FixedFrame{1.0f / 60}};
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    std::vector<std::string> heard;
};

TEST_F(MessageDispatcherTest, DeliversAtOnceToTheRecipientsListenersOfThatTypeOnly) {
    // This handler reads the sender's name without a check, so it suits only messages sent with a
    // sender.
    MessageDispatcher::AddListener(
        a, "Cooked", [&](const Message& m) { heard.push_back("a:" + m.type + " from " + m.sender->name); });
    MessageDispatcher::AddListener(a, "Burned", [&](const Message& m) { heard.push_back("a:" + m.type); });
    MessageDispatcher::AddListener(b, "Cooked", [&](const Message& m) { heard.push_back("b:" + m.type); });

    // The arguments are type, sender, recipient, and the result is the number of listeners called.
    // A type without listeners gives 0, and so does a null recipient, which does not mean a
    // broadcast.
    EXPECT_EQ(MessageDispatcher::SendMessage("Cooked", b, a), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Cooked from B"}));
    EXPECT_EQ(MessageDispatcher::SendMessage("Fresh", b, a), 0);
    EXPECT_EQ(MessageDispatcher::SendMessage("Cooked", a, nullptr), 0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(MessageDispatcherTest, AHandlerMayRemoveItselfAndOthersWhileItRuns) {
    // The ids are declared ahead of the handlers, which capture them by reference. By the time a
    // message runs the first handler, both hold the values AddListener returned.
    MessageDispatcher::ListenerId first = 0, second = 0;
    first = MessageDispatcher::AddListener(a, "Burned", [&](const Message&) {
        heard.push_back("first");
        MessageDispatcher::RemoveListener(a, first);
        MessageDispatcher::RemoveListener(a, second);
    });
    second = MessageDispatcher::AddListener(a, "Burned", [&](const Message&) { heard.push_back("second"); });

    // The first message runs only the first handler, because the second is removed before its
    // turn. The second message finds no listener, so one entry is heard in total.
    MessageDispatcher::SendMessage("Burned", nullptr, a);
    MessageDispatcher::SendMessage("Burned", nullptr, a);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(MessageDispatcher::HasListener(a, "Burned"));
}

TEST_F(MessageDispatcherTest, AListenerAddedDuringADeliveryHearsFromTheNextMessage) {
    MessageDispatcher::AddListener(a, "Cooked", [&](const Message&) {
        heard.push_back("outer");
        // True only in the first run, so just one inner listener is added. The first message gives
        // "outer", the second "outer" and then "inner".
        if (heard.size() == 1)
            MessageDispatcher::AddListener(a, "Cooked", [&](const Message&) { heard.push_back("inner"); });
    });
    MessageDispatcher::SendMessage("Cooked", nullptr, a);
    MessageDispatcher::SendMessage("Cooked", nullptr, a);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "outer", "inner"}));
}

TEST_F(MessageDispatcherTest, ListenersEndWhenTheOwnerIsDestroyedEvenInsideItsOwnDelivery) {
    MessageDispatcher::AddListener(a, "Burned", [&](const Message&) {
        heard.push_back("destroying");
        // Destroying the owner ends its listeners at once, so the one after this is skipped within
        // the same delivery.
        Destroy(a);
    });
    MessageDispatcher::AddListener(a, "Burned", [&](const Message&) { heard.push_back("after"); });
    MessageDispatcher::SendMessage("Burned", nullptr, a);
    EXPECT_EQ(heard, (std::vector<std::string>{"destroying"}));
    EXPECT_EQ(MessageDispatcher::ListenerCount(a), 0u);  // still readable until the frame ends
    world.Step();
    // A null handler is not registered, and id 0 reports that.
    EXPECT_EQ(MessageDispatcher::AddListener(b, "X", nullptr), 0u);
}

TEST_F(MessageDispatcherTest, AThrowingHandlerIsLoggedAndTheRestStillRun) {
    MessageDispatcher::AddListener(a, "Cooked", [](const Message&) { throw std::runtime_error("boom"); });
    MessageDispatcher::AddListener(a, "Cooked", [&](const Message&) { heard.push_back("second"); });
    // The handler that throws counts as called, so the result is 2, and the exception does not
    // reach the sender.
    EXPECT_EQ(MessageDispatcher::SendMessage("Cooked", nullptr, a), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
    world.ExpectLogged(LogLevel::Error, "boom");
}

TEST_F(MessageDispatcherTest, RemovingByTypeLeavesOtherTypes) {
    MessageDispatcher::AddListener(a, "Cooked", [&](const Message&) { heard.push_back("cooked"); });
    MessageDispatcher::AddListener(a, "Cooked", [&](const Message&) { heard.push_back("cooked2"); });
    MessageDispatcher::AddListener(a, "Burned", [&](const Message&) { heard.push_back("burned"); });
    // Returns how many listeners were removed.
    EXPECT_EQ(MessageDispatcher::RemoveListeners(a, "Cooked"), 2u);
    MessageDispatcher::SendMessage("Cooked", nullptr, a);
    MessageDispatcher::SendMessage("Burned", nullptr, a);
    EXPECT_EQ(heard, (std::vector<std::string>{"burned"}));
}

}  // namespace
