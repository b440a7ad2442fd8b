#include "platform/anim/AnimComponentTypes.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace platform {
namespace {

// An owner that wakes before its child's skeleton can ready it at once; the skeleton's own wake
// then keeps what the owner set.
TEST(SkeletonInitializeTest, AnEarlyInitializeLoadsTheSkeletonAndTheLaterWakeKeepsItsState) {
    Engine engine;
    GameObject* object = GameObject::Create("mesh");
    object->SetActive(false);
    auto* skeleton = object->AddComponent<SkeletonAnimation>();
    skeleton->ReadFields(nlohmann::json::parse(R"({"skeleton": {"bones": [{"name": "root"}],
        "animations": [{"name": "idle", "duration": 1}, {"name": "lock", "duration": 0}]}, "animation": "idle", "loop": true})"));
    EXPECT_FALSE(skeleton->valid());
    skeleton->Initialize();
    ASSERT_TRUE(skeleton->valid());
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animationName(), "idle");
    skeleton->state().SetAnimation(0, "lock", false);
    object->SetActive(true);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animationName(), "lock");
}

}  // namespace
}  // namespace platform
