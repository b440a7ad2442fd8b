/*
 * Checks how messages reach handlers registered under a group and an id, either at once or through
 * queues that the next update empties. Recorder handlers append "name:id:payload" to a shared
 * list, so one comparison shows who ran, with what and in which order. Queued messages need
 * app.Step() before they can be seen. The last test covers the language switch, which has its own
 * static list of subscribers.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/root/EventManager.h"
#include "platform/core/GameObject.h"

namespace {

using Group = ProtocolConst::EventTpye;

class EventManagerTest : public ::testing::Test {
protected:
    EventManager::EventControl Recorder(const std::string& name) {
        // The cast throws std::bad_any_cast unless the payload holds a std::string, which is why
        // the tests wrap their literals: a bare literal would be stored as const char*.
        return MakeDelegate<void(int32_t, const std::any&)>([this, name](int32_t id, const std::any& payload) {
            received.push_back(name + ":" + std::to_string(id) + ":" + std::any_cast<std::string>(payload));
        });
    }

    apptest::AppEngine app;
    EventManager* hub = platform::GameObject::Create("GameApp")->AddComponent<EventManager>();
    std::vector<std::string> received;
};

TEST_F(EventManagerTest, HandlersOfOneKeyRunInRegistrationOrderUntilRemoved) {
    // Kept in variables because removal has to be given the delegate that was registered.
    auto first = Recorder("first");
    auto second = Recorder("second");
    hub->RegisterEventControl(Group::Ui, 5, first);
    hub->RegisterEventControl(Group::Ui, 5, second);
    hub->SendMessageImmediately(Group::Ui, 5, std::string("now"));
    EXPECT_EQ(received, (std::vector<std::string>{"first:5:now", "second:5:now"}));

    hub->RemoveEventControl(Group::Ui, 5, first);
    hub->RemoveEventControl(Group::Ui, 5, second);
    hub->RemoveEventControl(Group::Net, 9, second);  // never registered: nothing happens
    // Both routes are tried after the removal; the size stays at 2, left from the first send.
    hub->SendMessageImmediately(Group::Ui, 5, std::string("late"));
    hub->SendMessage(Group::Ui, 5, std::string("queued"));
    app.Step();
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(EventManagerTest, QueuedMessagesArriveInTheNextUpdateGroupByGroupInQueueOrder) {
    hub->RegisterEventControl(Group::Ui, 1, Recorder("ui"));
    hub->RegisterEventControl(Group::Battle, 1, Recorder("battle"));
    hub->RegisterEventControl(Group::Battle, 2, Recorder("battle"));

    hub->SendMessage(Group::Battle, 1, std::string("a"));
    hub->SendMessage(Group::Ui, 1, std::string("b"));
    // No handler has id 7, so this message is dropped and must not hold up "c" behind it.
    hub->SendMessage(Group::Battle, 7, std::string("nobody"));
    hub->SendMessage(Group::Battle, 2, std::string("c"));
    EXPECT_TRUE(received.empty());
    app.Step();
    // Battle was queued first, so its "a" and "c" both come before "b", although "b" was sent
    // before "c".
    EXPECT_EQ(received, (std::vector<std::string>{"battle:1:a", "battle:2:c", "ui:1:b"}));

    // Battle's queue was made first, so it still goes first whatever this frame's order.
    received.clear();
    hub->SendMessage(Group::Ui, 1, std::string("d"));
    hub->SendMessage(Group::Battle, 1, std::string("e"));
    app.Step();
    EXPECT_EQ(received, (std::vector<std::string>{"battle:1:e", "ui:1:d"}));
}

TEST_F(EventManagerTest, MessagesQueuedByHandlersArriveThisFrameUnlessTheirGroupWasVisited) {
    hub->RegisterEventControl(Group::Battle, 1, Recorder("battle"));
    hub->RegisterEventControl(Group::Ui, 1, Recorder("ui"));
    hub->RegisterEventControl(Group::Net, 1, Recorder("net"));
    // Runs while the Ui queue is being emptied, and sends to a group already visited, to its own
    // group and to one that has had no queue so far.
    hub->RegisterEventControl(Group::Ui, 2, MakeDelegate<void(int32_t, const std::any&)>([this](int32_t, const std::any&) {
        hub->SendMessage(Group::Battle, 1, std::string("visited"));
        hub->SendMessage(Group::Ui, 1, std::string("current"));
        hub->SendMessage(Group::Net, 1, std::string("new group"));
    }));
    app.Step();
    // Battle has to be queued before Ui here: that makes it the group already passed when the
    // trigger runs, so its "visited" message waits for the following step.
    hub->SendMessage(Group::Battle, 1, std::string("first"));
    hub->SendMessage(Group::Ui, 2, std::string("trigger"));
    app.Step();
    EXPECT_EQ(received, (std::vector<std::string>{"battle:1:first", "ui:1:current", "net:1:new group"}));
    app.Step();
    EXPECT_EQ(received.back(), "battle:1:visited");
}

TEST_F(EventManagerTest, LanguageSwitchReachesItsSubscribersOnly) {
    hub->LanguageSwitch();  // nobody listens: nothing happens
    int refreshed = 0;
    auto refresh = MakeDelegate<void()>([&refreshed] { ++refreshed; });
    // The subscription is static and the delegate refers to a local variable, so it must be
    // removed before the test returns.
    EventManager::AddOnLanguageSwitch(refresh);
    hub->LanguageSwitch();
    EventManager::RemoveOnLanguageSwitch(refresh);
    hub->LanguageSwitch();
    EXPECT_EQ(refreshed, 1);
}

}  // namespace
