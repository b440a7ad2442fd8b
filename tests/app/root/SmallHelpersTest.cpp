/*
 * Steps a test engine by hand and checks what small app helpers answer at known frames. The timer
 * tests share one TimeManager singleton: tasks go in through AddTask, app.Step moves time on, and
 * counters bumped by the callbacks show which tasks ran. The CheckFrame test drives a component
 * through its updates in the same way. The screen point and property setter tests only compare
 * return values. An AppEngine has to exist before the helpers that depend on its screen or frames
 * are used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/root/CheckFrame.h"
#include "app/root/ObjectExtention.h"
#include "app/root/ScreenPointHelper.h"
#include "app/root/SetPropertyUtilityExt.h"
#include "app/root/TimeManager.h"
#include "platform/core/GameObject.h"

namespace {

using Framework::Tools::TimeManager;
using Framework::Tools::TimeTask;
using Framework::Tools::TimeTaskDelegate;

TEST(ScreenPointHelperTest, PointsAreScreenRelative) {
    apptest::AppEngine app;  // a 1280 x 720 screen
    // Each axis is divided by its own screen size: 320 / 1280 = 0.25 and 540 / 720 = 0.75.
    const auto gen = ScreenPointHelper::GetGenScreenPos({320.0f, 540.0f});
    EXPECT_FLOAT_EQ(gen.x, 0.25f);
    EXPECT_FLOAT_EQ(gen.y, 0.75f);
    const auto back = ScreenPointHelper::GetScreenPosFromGen(gen);
    EXPECT_FLOAT_EQ(back.x, 320.0f);
    EXPECT_FLOAT_EQ(back.y, 540.0f);
    // The distance is taken after scaling, so corner to corner is sqrt(1 + 1), not a number of
    // pixels.
    EXPECT_FLOAT_EQ(ScreenPointHelper::GetGenScreenDis({0.0f, 0.0f}, {1280.0f, 720.0f}), std::sqrt(2.0f));
}

class TimeManagerTest : public ::testing::Test {
protected:
    // The delegate keeps a reference to the counter, so the counter must outlive the task.
    TimeTaskDelegate Counting(int& counter) {
        return MakeDelegate<void()>([&counter] { ++counter; });
    }
    // Declared before timers, so the engine is already up when Instance() is called.
    apptest::AppEngine app;
    TimeManager* timers = TimeManager::Instance();
};

TEST_F(TimeManagerTest, OnceTasksRunAfterTheirDelayAndRepeatingOnesDropTheirOvershoot) {
    int once = 0;
    int zero = 0;
    int repeating = 0;
    timers->AddTask(0.5f, false, Counting(once));
    timers->AddTask(0.0f, false, Counting(zero));
    timers->AddTask(1.0f, true, Counting(repeating));

    app.Step(1, 0.4f);
    EXPECT_EQ(zero, 1);  // a zero delay runs on the next frame
    EXPECT_EQ(once, 0);
    app.Step(1, 0.4f);
    EXPECT_EQ(once, 1);
    app.Step(1, 0.4f);  // 1.2 s: the repeating task runs and starts again at 1.0, not 0.8
    EXPECT_EQ(repeating, 1);
    // The restarted timer stands at 0.8 s here. Had the 0.2 s overshoot been carried over, it
    // would have reached 1.0 s and run.
    app.Step(2, 0.4f);
    EXPECT_EQ(repeating, 1);
    app.Step(1, 0.4f);
    EXPECT_EQ(repeating, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(timers->Tasks().size(), 1u);
}

TEST_F(TimeManagerTest, ATaskIsListedOnceAndRemovalTakesTheFirstWithTheCallback) {
    int runs = 0;
    const auto shared = Counting(runs);
    auto task = std::make_shared<TimeTask>(1.0f, false, shared);
    timers->AddTask(task);
    timers->AddTask(task);
    timers->AddTask(nullptr);
    // Sharing a callback does not make two tasks the same, so this one is listed beside the first.
    const auto second = timers->AddTask(2.0f, false, shared);
    ASSERT_EQ(timers->Tasks().size(), 2u);

    EXPECT_TRUE(timers->RemoveTask(shared));
    EXPECT_EQ(timers->Tasks(), std::vector<std::shared_ptr<TimeTask>>{second});
    EXPECT_FALSE(timers->RemoveTask(nullptr));
    // A fresh delegate with the same effect is not equal to the stored one. Removal needs the
    // delegate that was added, or a copy of it.
    EXPECT_FALSE(timers->RemoveTask(Counting(runs)));
}

TEST_F(TimeManagerTest, ACallbackMayRemoveATaskThatHasNotRunYet) {
    int later = 0;
    const auto laterCallback = Counting(later);
    // Both tasks fall due in the same frame, so the removal happens while the manager is working
    // through them.
    timers->AddTask(0.0f, false, MakeDelegate<void()>([&] { timers->RemoveTask(laterCallback); }));
    timers->AddTask(0.0f, false, laterCallback);
    app.Step();
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(timers->Tasks().empty());
}

TEST(CheckFrameTest, RemovesItselfInItsSecondUpdate) {
    apptest::AppEngine app;
    auto* object = platform::GameObject::Create("Probe");
    // ObjectRef can still be asked about the component after it is gone, which a raw pointer could
    // not.
    platform::ObjectRef<CheckFrame> check(object->AddComponent<CheckFrame>());
    app.Step();
    ASSERT_TRUE(check.IsAlive());
    EXPECT_EQ(check->frameCount(), 1);
    app.Step();
    EXPECT_FALSE(check.IsAlive());
    EXPECT_TRUE(ObjectExtention::IsNull(check));
    EXPECT_FALSE(ObjectExtention::IsNull(object));
    EXPECT_TRUE(ObjectExtention::IsNull(static_cast<platform::Object*>(nullptr)));
}

TEST(SetPropertyUtilityExtTest, SettersReportWhetherTheyChangedTheValue) {
    platform::Color color{0.1f, 0.2f, 0.3f, 1.0f};
    EXPECT_FALSE(SetPropertyUtilityExt::SetColor(color, {0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(SetPropertyUtilityExt::SetColor(color, {0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_FLOAT_EQ(color.a, 0.5f);

    std::shared_ptr<int> current;
    EXPECT_FALSE(SetPropertyUtilityExt::SetClass<int>(current, nullptr));
    auto value = std::make_shared<int>(3);
    EXPECT_TRUE(SetPropertyUtilityExt::SetClass(current, value));
    EXPECT_FALSE(SetPropertyUtilityExt::SetClass(current, value));
    EXPECT_EQ(current, value);
}

}  // namespace
