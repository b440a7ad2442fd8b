/*
 * Drives one animated door object through its controller and checks the state, frame, keys and
 * events it shows after a known number of engine steps. Each test builds a fresh door from the
 * JSON below, acts on its animator, then steps the engine in sixtieths of a second. Expected frame
 * counts are therefore state times multiplied by 60. Parameter changes take effect in the steps
 * that follow, so a frame is run between setting one and reading the state.
 */
#include "platform/anim/Animator.h"

#include <gmock/gmock.h>

#include "platform/render/components/SpriteRenderer.h"
#include "platform/anim/AnimTestSupport.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// The order of the transitions matters to the tests: open and power both lead out of idle, and
// only the blend to opening has a duration. The glow state lists no frames, and "any" lets the hit
// trigger leave whichever state is current.
constexpr const char* kDoor = R"({"name": "door", "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "fields": {"controller": {
    "defaultState": "idle",
    "parameters": [{"name": "open", "type": "bool"}, {"name": "hit", "type": "trigger"}, {"name": "power", "type": "float"}],
    "states": [
      {"name": "idle", "frames": ["door_0", "door_1"], "length": 0.5, "loop": true},
      {"name": "opening", "frames": ["door_open"], "length": 0.5, "events": [{"time": 0.25, "name": "creak"}],
       "scaleKeys": [[0, 1], [0.5, 2]], "alphaKeys": [[0, 1], [0.5, 0]]},
      {"name": "shake", "frames": ["door_shake"], "length": 0.2},
      {"name": "glow", "length": 1, "loop": true}],
    "transitions": [
      {"from": "idle", "to": "opening", "duration": 0.1, "conditions": [{"parameter": "open", "mode": "true"}]},
      {"from": "any", "to": "shake", "conditions": [{"parameter": "hit", "mode": "trigger"}]},
      {"from": "shake", "to": "idle", "exitTime": 1},
      {"from": "idle", "to": "glow", "conditions": [{"parameter": "power", "mode": "greater", "value": 0.5}]}]}}}]})";

class AnimatorTest : public AnimFixture {
protected:
    // The door must be declared before the animator, since members are initialised in declaration
    // order and the second is read from the first.
    AnimatorTest() : door(Build(kDoor)), animator(door->GetComponent<Animator>()) {}
    GameObject* door;
    Animator* animator;
};

TEST_F(AnimatorTest, AHalfSecondStateReachesNormalisedTimeOneAfterThirtyFrames) {
    animator->Play("opening");
    Frames(30);
    EXPECT_EQ(animator->currentStateName(), "opening");
    // Thirty steps of 1/60 s add up to 0.5 s, the state's whole length; the tolerance absorbs the
    // rounding of the repeated additions.
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-4f);
    EXPECT_TRUE(animator->IsFinished());
    // The keys were applied at the end: scale doubled, alpha gone, the state's frame shown.
    EXPECT_NEAR(door->transform().localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(door->GetComponent<SpriteRenderer>()->color().a, 0.0f, 1e-3f);
    EXPECT_EQ(door->GetComponent<SpriteRenderer>()->sprite()->name(), "door_open");
}

TEST_F(AnimatorTest, FramesFollowTimeAndPlayStartsFromANormalisedTime) {
    Frames(1);
    EXPECT_EQ(animator->currentFrame(), "door_0");
    // With two frames in the state, 0.6 falls in the second half, which begins at 0.5.
    animator->Play("idle", 0.6f);  // past the middle: the second frame
    EXPECT_EQ(animator->currentFrame(), "door_1");
    animator->SetSpeed(0.0f);
    Frames(10);
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f);
    animator->SetSpeed(2.0f);
    // At double speed 0.1 s counts as 0.2 s, which is 0.4 of the 0.5 s length, so 0.6 becomes 1.0.
    // Although idle loops, the time reads 1 here and not 0.
    animator->Update(0.1f);
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, TriggersAndConditionsTakeTheirTransitions) {
    Frames(1);
    animator->SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "shake");
    EXPECT_FALSE(animator->GetBool("hit"));  // consumed
    Frames(12);                              // 0.2 s: its exit time
    EXPECT_EQ(animator->currentStateName(), "idle");

    animator->SetBool("open", true);
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    // While blending, the current state is still the source; the name changes only when the blend
    // ends.
    EXPECT_EQ(animator->currentStateName(), "idle");
    Frames(6);  // the 0.1 s blend is over
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "opening");

    animator->Play("idle");
    // Open has to be cleared first, or its condition would still hold in idle and lead to opening
    // again.
    animator->SetBool("open", false);
    animator->SetFloat("power", 0.25f);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->SetFloat("power", 0.75f);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "glow");
}

TEST_F(AnimatorTest, EventsFireAtTheirTimeAndNeverReachADestroyedListener) {
    std::vector<std::string> heard;
    GameObject* listener = GameObject::Create("listener");
    animator->AddEventListener(listener, [&](const std::string& name) { heard.push_back("listener:" + name); });
    animator->AddEventListener(nullptr, [&](const std::string& name) {
        heard.push_back(name + "@" + std::to_string(engine.time().frameCount()));
    });
    // Taken before the first step, so that the event's frame can be given as a distance: 0.25 s
    // times 60 is 15 steps.
    const int64_t start = engine.time().frameCount();
    animator->Play("opening");
    Frames(14);
    EXPECT_TRUE(heard.empty());
    // Destroyed after 14 steps, one before the event is due, so its callback is still registered
    // but must stay silent.
    Object::Destroy(listener);
    Frames(2);  // 0.25 s falls in the 15th frame
    EXPECT_THAT(heard, ElementsAre("creak@" + std::to_string(start + 15)));
    Frames(30);
    EXPECT_EQ(heard.size(), 1u);  // a non-looping state raises its event once
}

TEST_F(AnimatorTest, UnknownStateOrControllerPlaysAPlaceholderWithOneWarning) {
    animator->Play("vanish");
    // The repeat is deliberate: a second request for the same unknown state must not add a second
    // warning.
    animator->Play("vanish");
    EXPECT_EQ(animator->currentStateName(), "vanish");
    EXPECT_EQ(door->GetComponent<SpriteRenderer>()->sprite()->name(), "vanish");
    EXPECT_EQ(warnings.size(), 1u);

    // A missing or malformed controller: the object still builds and shows a placeholder.
    for (const char* fields : {R"({"controller": "no_such"})", R"({"controller": {"states": [{"name": 3}]}})"}) {
        SCOPED_TRACE(fields);
        // Cleared on each pass so that the count below belongs to this one controller.
        warnings.clear();
        GameObject* object = Build(std::string(R"({"name": "x", "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "fields": )") +
                                   fields + "}]}");
        EXPECT_FALSE(object->GetComponent<Animator>()->currentStateName().empty());
        EXPECT_NE(object->GetComponent<SpriteRenderer>()->sprite(), nullptr);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

}  // namespace
}  // namespace platform::testing
