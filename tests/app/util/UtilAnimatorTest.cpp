// The animator helpers of Util over a real animator stepped at 60 frames a second, and the
// helpers scripts reach under Util.

#include <string>

#include <gmock/gmock.h>

#include "app/AppTestSupport.h"
#include "app/lua/bindings/AppBindings.h"
#include "app/util/Util.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"

namespace {

// "open" lasts half a second (30 frames), "idle" loops.
constexpr const char* kController = R"({"defaultState": "idle", "states": [
    {"name": "idle", "length": 1, "loop": true},
    {"name": "open", "length": 0.5}]})";

// Holds an animator in a live engine and counts completions. The log capture is declared before
// the engine, so it is there for the engine's whole life.
class UtilAnimatorTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the engine exists before the object is
    // created.
    UtilAnimatorTest() {
        animator_ = platform::GameObject::Create("door")->AddComponent<platform::Animator>();
        animator_->SetController(platform::AnimatorController::Parse("door", kController));
    }
    // Plays "open" once; the count of completions.
    int* PlayOpen(float delay = 0.0f) {
        // The callback adds to a fixture member, so a test that plays twice sets completions_ back
        // to 0 in between.
        Util::PlaySingleAnim(animator_, "open", [this] { ++completions_; }, delay);
        return &completions_;
    }

    apptest::LogCapture log_;
    apptest::AppEngine app_;
    platform::Animator* animator_ = nullptr;
    int completions_ = 0;
};

TEST_F(UtilAnimatorTest, PlayingIsStrictlyBetweenTheStartAndTheEnd) {
    animator_->Play("open", 0.0f);
    EXPECT_FALSE(Util::IsAnimatorInPlaying(animator_));
    // 15 frames are 0.25 s, half of "open". The next 20 bring the total to 35, past its end at
    // frame 30.
    app_.Step(15);
    EXPECT_TRUE(Util::IsAnimatorInPlaying(animator_));
    app_.Step(20);
    EXPECT_FALSE(Util::IsAnimatorInPlaying(animator_));
    EXPECT_FALSE(Util::IsAnimatorInPlaying(nullptr));
    // The second name is put together at run time, so equal hashes must come from the text and not
    // from a shared literal.
    EXPECT_EQ(Util::GetOrCreateStateHash("open"), Util::GetOrCreateStateHash(std::string("op") + "en"));
    EXPECT_NE(Util::GetOrCreateStateHash("open"), Util::GetOrCreateStateHash("idle"));
}

TEST_F(UtilAnimatorTest, ASingleAnimationCompletesOnceAtItsEndOrWhenAnotherStateTakesOver) {
    const int* done = PlayOpen();
    EXPECT_EQ(animator_->currentStateName(), "open");
    // Frame 25 is short of the end at 30, frame 40 is past it, and 30 frames more must not
    // complete it again.
    app_.Step(25);
    EXPECT_EQ(*done, 0);
    app_.Step(15);
    EXPECT_EQ(*done, 1);
    app_.Step(30);
    EXPECT_EQ(*done, 1);

    completions_ = 0;
    PlayOpen();
    app_.Step(10);
    // "idle" takes over at frame 10, long before "open" would end. The callback still comes, so a
    // caller waiting for it is not left hanging.
    animator_->Play("idle", 0.0f);
    app_.Step(3);
    EXPECT_EQ(completions_, 1);

    // Nothing to play: nothing happens, and complete never comes.
    completions_ = 0;
    Util::PlaySingleAnim(animator_, "", [this] { ++completions_; }, 0.0f);
    Util::PlaySingleAnim(nullptr, "open", [this] { ++completions_; }, 0.0f);
    // Longer than the 30 frames of "open", so a wrongly started animation would have completed by
    // now.
    app_.Step(40);
    EXPECT_EQ(completions_, 0);
}

TEST_F(UtilAnimatorTest, AnAnimatorDestroyedDuringTheDelayIsReportedAndCompletes) {
    // The delay lasts 30 frames and the object goes after 5, so the helper finds no animator when
    // it is time to play.
    PlayOpen(0.5f);
    app_.Step(5);
    platform::Object::Destroy(animator_->gameObject());
    app_.Step(40);
    EXPECT_EQ(completions_, 1);
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("error play single animation animator not found!")));
}

TEST_F(UtilAnimatorTest, ScriptsReachTheHelpers) {
    platform::LuaState lua;
    RegisterAppBindings(lua);
    lua.setGlobal("door", animator_);
    // A Lua function serves as the completion callback here, with a delay of 0.
    lua.run(R"(
        done = 0
        Util.PlaySingleAnim(door, "open", function() done = done + 1 end, 0)
        local p = Util.EvaluteBezierCurve(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0), 0.5)
        px, py = p.x, p.y
        local date = Util.FromTimestamp(1704053888)
        year, month, day, hour = date.Year, date.Month, date.Day, date.Hour
    )");
    app_.Step(15);
    lua.run("playing = Util.IsAnimatorInPlaying(door)");
    EXPECT_TRUE(lua.getGlobal<bool>("playing"));
    app_.Step(25);
    EXPECT_EQ(lua.getGlobal<int>("done"), 1);
    EXPECT_FLOAT_EQ(lua.getGlobal<float>("px"), 0.5f);
    EXPECT_FLOAT_EQ(lua.getGlobal<float>("py"), 0.75f);
    // 1704053888 is 20:18:08 on 31 December 2023 in UTC, so the fields do not follow the machine's
    // time zone.
    EXPECT_EQ(lua.getGlobal<int>("year"), 2023);
    EXPECT_EQ(lua.getGlobal<int>("month"), 12);
    EXPECT_EQ(lua.getGlobal<int>("day"), 31);
    EXPECT_EQ(lua.getGlobal<int>("hour"), 20);
}

}  // namespace
