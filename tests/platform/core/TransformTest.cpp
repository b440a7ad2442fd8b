#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform::testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    TransformTest() {
        // parent at (10, 5, 1), turned a quarter to the left, scaled by 2
        parent->transform().SetLocalPosition({10, 5, 1});
        parent->transform().SetLocalRotation(90);
        parent->transform().SetLocalScale({2, 2, 1});
        child->transform().SetLocalPosition({1, 0, 0.5f});
    }
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    GameObject* other = GameObject::Create("other");
};

TEST_F(TransformTest, WorldAndLocalConvertBothWays) {
    Transform& t = child->transform();
    ExpectNear(t.position(), {10, 7, 1.5f});
    EXPECT_FLOAT_EQ(t.rotation(), 90);
    ExpectNear(t.lossyScale(), {2, 2, 1});

    t.SetPosition({8, 5, 1});
    ExpectNear(t.localPosition(), {0, 1, 0});
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({3, -4, 2})), {3, -4, 2});
    t.SetRotation(45);
    EXPECT_FLOAT_EQ(t.localRotation(), -45);

    // A collapsed parent scale has no inverse; conversions stay finite.
    parent->transform().SetLocalScale({0, 0, 1});
    const Vector3 local = parent->transform().InverseTransformPoint({1, 1, 0});
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
    const Vector3 world = child->transform().position();
    child->SetParent(other, true);
    EXPECT_EQ(child->parent(), other);
    ExpectNear(child->transform().position(), world);
    EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
    ExpectNear(child->transform().localScale(), {2, 2, 1});

    child->SetParent(parent, false);
    ExpectNear(child->transform().localPosition(), world);  // local values unchanged
    ExpectNear(child->transform().position(), parent->transform().TransformPoint(world));

    child->SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(engine.scenes().activeScene().roots().back().get(), child);

    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), child);
    child->SetParent(parent);  // would make a cycle: refused
    EXPECT_EQ(child->parent(), nullptr);
}

// The world placement is cached: every change above an object, however deep, reaches it.
TEST_F(TransformTest, WorldPlacementFollowsEveryChangeAbove) {
    GameObject* grandchild = GameObject::Create("grandchild", child);
    Transform& t = grandchild->transform();
    ExpectNear(t.position(), {10, 7, 1.5f});  // cached now
    parent->transform().SetLocalPosition({0, 0, 0});
    ExpectNear(t.position(), {0, 2, 0.5f});
    parent->transform().SetLocalRotation(0);
    ExpectNear(t.position(), {2, 0, 0.5f});
    EXPECT_FLOAT_EQ(t.rotation(), 0);
    parent->transform().SetLocalScale({3, 3, 1});
    ExpectNear(t.lossyScale(), {3, 3, 1});
    ExpectNear(t.position(), {3, 0, 0.5f});
    parent->transform().SetLocalEulerAngles({0, 0, 180});
    ExpectNear(t.position(), {-3, 0, 0.5f});
    child->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(t.position(), {0, -3, 0});
    child->SetParent(other, false);
    ExpectNear(t.position(), {0, 1, 0});
    other->transform().SetLocalPosition({5, 5, 5});
    ExpectNear(t.position(), {5, 6, 5});
    other->transform().Reset();
    ExpectNear(t.TransformPoint({1, 0, 0}), {1, 1, 0});
    grandchild->SetParent(nullptr, false);
    ExpectNear(t.position(), {0, 0, 0});
}

// The up direction in world space, set and turned towards a direction by a bounded step the
// short way round, under a turned parent.
TEST_F(TransformTest, TheUpDirectionFollowsTheWorldTurnAndTurnsTowardsADirectionByBoundedSteps) {
    ExpectNear(other->transform().up(), {0, 1, 0});
    ExpectNear(child->transform().up(), {-1, 0, 0});  // under the parent's quarter turn
    child->transform().SetUp({1, 0, 0});
    ExpectNear(child->transform().up(), {1, 0, 0});
    EXPECT_NEAR(child->transform().localRotation(), -180.0f, 1e-4f);
    child->transform().SetUp({0, 0, 0});  // no direction: no turn
    ExpectNear(child->transform().up(), {1, 0, 0});

    struct Case {
        float from, towards, step, expected;  // world degrees; towards: the up direction's angle from x
    };
    for (const Case& c : {Case{0, 180, 15, 15}, Case{350, 100, 15, 365}, Case{10, 95, 15, 5}, Case{0, 90, 15, 0}}) {
        other->transform().SetRotation(c.from);
        const float radians = c.towards * 3.14159265f / 180.0f;
        other->transform().RotateUpTowards({std::cos(radians), std::sin(radians), 0}, c.step);
        EXPECT_NEAR(other->transform().rotation(), c.expected, 1e-3f) << c.from << " towards " << c.towards;
    }
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    GameObject* second = GameObject::Create("second", parent);
    GameObject* third = GameObject::Create("third", parent);
    third->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), third);
    EXPECT_EQ(parent->GetChild(1), child);
    EXPECT_EQ(second->siblingIndex(), 2u);
    child->SetSiblingIndex(99);
    EXPECT_EQ(parent->GetChild(2), child);
}

}  // namespace
}  // namespace platform::testing
