#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/events/UIAction.h"

namespace platform::testing {
namespace {

// The toolkit's, the video's and the animation's events are one kind, with one behaviour: order
// of addition, removal by id also within a raise, listeners added within a raise waiting for the
// next, and owners that end their listeners.
TEST(EventTest, ListenersRunInOrderAndRemovalsAndOwnersTakeEffectAtOnce) {
    Engine engine;
    GameObject* owner = GameObject::Create("owner");
    Event<int> event;
    std::vector<std::string> heard;
    Event<int>::ListenerId second = 0;
    event.Add([&](int n) {
        heard.push_back("first " + std::to_string(n));
        event.Remove(second);                                            // later in this raise: not called
        event.Add([&](int m) { heard.push_back("late " + std::to_string(m)); });  // waits for the next raise
    });
    second = event.Add([&](int n) { heard.push_back("second " + std::to_string(n)); });
    event.Add(owner, [&](int n) { heard.push_back("owned " + std::to_string(n)); });
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "owned 1"}));
    EXPECT_FALSE(event.Remove(second));

    Object::Destroy(owner);
    engine.step(0.02f);
    heard.clear();
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "late 2"}));
    EXPECT_EQ(event.size(), 3u);  // first, and two late listeners; the owner's is gone
    event.Clear();
    EXPECT_TRUE(event.empty());

    // The toolkit's names are those of the same event.
    UIAction<int> action;
    int sum = 0;
    const uint64_t id = action.AddListener([&](int n) { sum += n; });
    static_cast<Event<int>&>(action).Invoke(3);
    action.RemoveListener(id);
    action.Invoke(4);
    EXPECT_EQ(sum, 3);
}

}  // namespace
}  // namespace platform::testing
