/*
 * Runs small motion components in a bare engine, without a canvas, and compares transforms after a
 * counted number of frames. Each test sets up its objects, steps with Frames() and reads the
 * result, so the expected values follow from the frame count and the frame time. Where a component
 * must report a problem, a log capture is opened before the step that triggers it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/LogCapture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/motion/BoneWorldScaleFollower.h"
#include "ui/motion/Delay.h"
#include "ui/motion/Floating.h"
#include "ui/motion/PositionDeltaTracker.h"
#include "ui/motion/PositionFollower.h"
#include "ui/motion/Rotate.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class MotionTest : public ::testing::Test {
protected:
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine.step(dt);
    }
    platform::Engine engine;
};

// The phase moves per frame: 2 pi / 0.15 is about 42 frames a cycle at any frame rate.
TEST_F(MotionTest, FloatingBobsOncePerFortyTwoFramesWhateverTheFrameTime) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        GameObject* object = GameObject::Create("float");
        object->transform().SetPosition({1.0f, 2.0f, 3.0f});
        object->AddComponent<Floating>();
        // 21 frames of 0.15 make 3.15, close to pi, and 42 make 6.3, close to 2 pi. A phase that
        // is one frame off moves the height by only about 0.0003 near these turning points, well
        // within the tolerance.
        Frames(21, dt);
        EXPECT_NEAR(object->transform().position().y, 2.0f - 0.03f, 1e-3f) << "half a cycle: the lowest point";
        Frames(21, dt);
        EXPECT_NEAR(object->transform().position().y, 2.0f + 0.03f, 1e-3f) << "a whole cycle: back at the top";
        EXPECT_FLOAT_EQ(object->transform().position().x, 1.0f);
        EXPECT_FLOAT_EQ(object->transform().position().z, 3.0f);
        platform::Object::Destroy(object);
    }
}

// Sixty frames make one second. The tolerance of 0.5 is a little more than the turn of one frame,
// 25 / 60 or about 0.42 degrees, so a first frame without a turn would still pass.
TEST_F(MotionTest, RotateTurnsTwentyFiveDegreesPerSecond) {
    GameObject* object = GameObject::Create("spinner");
    object->AddComponent<Rotate>();
    Frames(60);
    EXPECT_NEAR(object->transform().localRotation(), 25.0f, 0.5f);
}

TEST_F(MotionTest, DeltaTrackerMovesOnlyAlongTheTrackedAxesFromTheFirstFrame) {
    GameObject* target = GameObject::Create("target");
    GameObject* object = GameObject::Create("tracker");
    object->transform().SetLocalPosition({10.0f, 10.0f, 10.0f});
    auto* tracker = object->AddComponent<PositionDeltaTracker>();
    tracker->trackY = false;
    // Tracking starts from where the target is now, so the move made after this call counts in the
    // very first frame: x goes from 10 to 11 and z from 10 to 13, while y stays.
    tracker->TrackTarget(target);
    target->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    Frames(1);
    EXPECT_EQ(object->transform().localPosition(), (Vector3{11.0f, 10.0f, 13.0f}));
    // A move while disabled is not applied once enabled again.
    tracker->SetEnabled(false);
    // This moves the target by 4 along x. Had the tracker kept its old reference, x would jump to
    // 15 after enabling.
    target->transform().SetLocalPosition({5.0f, 2.0f, 3.0f});
    Frames(1);
    tracker->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(object->transform().localPosition(), (Vector3{11.0f, 10.0f, 13.0f}));
}

TEST_F(MotionTest, FollowerStartsFollowingOnceItHasATarget) {
    GameObject* target = GameObject::Create("target");
    target->transform().SetPosition({4.0f, 5.0f, 6.0f});
    GameObject* object = GameObject::Create("follower");
    auto* follower = object->AddComponent<PositionFollower>();
    follower->useLocalPosition = false;
    follower->followZPosition = false;
    follower->SetPosition({1.0f, 1.0f, 1.0f});
    Frames(1);
    EXPECT_EQ(object->transform().position(), (Vector3{1.0f, 1.0f, 1.0f})) << "no target yet";
    follower->SetTarget(target);
    Frames(1);
    // x and y come from the target, while z keeps the 1 given by SetPosition(), as followZPosition
    // is off.
    EXPECT_EQ(object->transform().position(), (Vector3{4.0f, 5.0f, 1.0f}));
    follower->SetTarget(nullptr);
    EXPECT_TRUE(follower->valid()) << "an empty target leaves the follower valid";
}

TEST_F(MotionTest, BoneFollowerTakesTheBoneScaleAndReportsAMissingBone) {
    GameObject* object = GameObject::Create("badge");
    platform::RectOf(*object);
    auto* skeleton = object->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonData(platform::SkeletonData::Placeholder("hero"));
    // A scale other than 1 shows that the failed SetBone() below leaves the object alone.
    object->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    LogCapture log;
    auto* follower = object->AddComponent<BoneWorldScaleFollower>();
    follower->skeletonView = skeleton;
    EXPECT_FALSE(follower->SetBone("hand"));
    EXPECT_TRUE(log.Contains("Bone not found: hand"));
    EXPECT_EQ(object->transform().localScale(), (Vector3{3.0f, 3.0f, 3.0f}));
    EXPECT_TRUE(follower->SetBone("root"));
    follower->followSkeletonFlip = true;
    follower->boneName = "root";
    // Ready only when made with a skeleton and a bone name: a second follower set up in the scene way.
    GameObject* other = GameObject::Create("other");
    platform::RectOf(*other);
    auto* view = other->AddComponent<platform::SkeletonGraphic>();
    view->SetSkeletonData(platform::SkeletonData::Placeholder("hero"));
    // The object is inactive while the follower is added and its fields are filled, so they are
    // already set when it becomes active.
    other->SetActive(false);
    auto* scene = other->AddComponent<BoneWorldScaleFollower>();
    scene->skeletonView = view;
    scene->boneName = "root";
    scene->followSkeletonFlip = true;
    other->SetActive(true);
    Frames(1);
    EXPECT_EQ(other->transform().localScale(), (Vector3{-1.0f, 1.0f, 1.0f}));
    // A reloaded skeleton replaces its bones: the follower finds the bone again by name.
    view->SetSkeletonData(platform::SkeletonData::Placeholder("hero again"));
    // The scale is disturbed on purpose: a follower that had lost its bone would leave the 2 in
    // place.
    other->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    Frames(1);
    EXPECT_EQ(other->transform().localScale(), (Vector3{-1.0f, 1.0f, 1.0f}));
}

// 0.25 seconds are 15 frames. After 11 frames the part is still hidden, after 21 it shows. The
// delay has to go on counting while its own object is inactive, or the part would never come back.
TEST_F(MotionTest, DelayHidesItsObjectUntilItsTimeHasPassed) {
    GameObject* part = GameObject::Create("part");
    auto* delay = part->AddComponent<Delay>();
    delay->delayTime = 0.25f;
    Frames(1);
    EXPECT_FALSE(part->activeSelf());
    Frames(10);
    EXPECT_FALSE(delay->isPlayed);
    Frames(10);
    EXPECT_TRUE(part->activeSelf());
    EXPECT_TRUE(delay->isPlayed);
}

// A delay that is not a time would keep the part hidden (and its effect unfinished) for ever.
TEST_F(MotionTest, ADelayOfNoTimeShowsAtOnceWithAWarning) {
    // Any comparison with NaN is false, so a plain check for the elapsed time would never succeed.
    // The log capture is made anew in each pass, so each bad value has to give its own warning.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -2.0f}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        GameObject* part = GameObject::Create("part");
        auto* delay = part->AddComponent<Delay>();
        delay->delayTime = bad;
        Frames(3);
        EXPECT_TRUE(delay->isPlayed);
        EXPECT_TRUE(part->activeSelf());
        EXPECT_TRUE(log.Contains("[Delay]"));
    }
}

}  // namespace
