/*
 * Plays small scenes through the 2D physics world and checks where bodies end up and which
 * contacts are reported. The fixture fixes the time step, builds boxes with or without a body, and
 * steps the engine. ContactLog components on chosen objects write into one shared list, so a test
 * can compare both the events and their order. Other tests put questions to the world directly,
 * about points, ignored layers and shapes it cannot simulate.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/ContactHandler2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Layers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the contacts its object hears as "self>event:other".
class ContactLog : public Component, public ContactHandler2D {
public:
    // Holds a reference, so several objects can write into one list in the order they hear things;
    // the list has to outlive the components.
    explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D& other) override { Write("triggerEnter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Write("triggerExit", other); }
    void OnCollisionEnter2D(Collider2D& other) override { Write("collision", other); }

private:
    void Write(const char* what, Collider2D& other) { log_.push_back(gameObject()->name() + ">" + what + ":" + other.gameObject()->name()); }
    std::vector<std::string>& log_;
};

class Physics2DTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 50.0f;  // one fixed step a frame

    Physics2DTest() { engine.time().SetFixedDeltaTime(kDt); }

    // A null type makes a bare collider without a body, which is why the type comes as a pointer
    // and the fixture keeps the two types as members whose address can be taken. The position is
    // set before the body is added, so the body starts in the right place.
    GameObject* Box(const std::string& name, Vector2 at, Vector2 size, RigidbodyType2D* type = nullptr, bool trigger = false) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({at.x, at.y, 0.0f});
        if (type) object->AddComponent<Rigidbody2D>()->SetBodyType(*type);
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return object;
    }
    // One unit thick and centred at -0.5, so its top lies at y = 0.
    GameObject* Floor() { return Box("floor", {0.0f, -0.5f}, {20.0f, 1.0f}); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.step(kDt);
    }

    Engine engine;
    RigidbodyType2D dynamic = RigidbodyType2D::Dynamic;
    RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
    std::vector<std::string> log;
};

TEST_F(Physics2DTest, ADynamicBoxFallsOntoTheFloorRestsThereAndHearsTheLandingOnce) {
    Floor();
    GameObject* crate = Box("crate", {0.0f, 3.0f}, {1.0f, 1.0f}, &dynamic);
    crate->AddComponent<ContactLog>(log);

    Steps(10);
    EXPECT_LT(crate->transform().position().y, 3.0f);  // gravity pulls it down
    Steps(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // resting on the floor's top at y = 0
    // Resting contact goes on for many steps, yet only the landing is reported.
    EXPECT_THAT(log, ElementsAre("crate>collision:floor"));
}

TEST_F(Physics2DTest, TheSameScenePlayedTwiceMovesExactlyAlike) {
    const auto play = [this] {
        // A fresh engine for each run, so nothing carries over from the first to the second.
        Engine other;
        other.time().SetFixedDeltaTime(kDt);
        std::vector<Vector3> path;
        GameObject::Create("floor")->AddComponent<BoxCollider2D>()->SetSize({20.0f, 1.0f});
        for (int i = 0; i < 5; ++i) {
            GameObject* ball = GameObject::Create("ball");
            // Neighbouring centres are about 1.14 apart (0.3 across, 1.1 up), more than the
            // diameter of 1. The balls start separate, and the small sideways shift makes them
            // tumble off one another.
            ball->transform().SetPosition({0.3f * static_cast<float>(i), 2.0f + 1.1f * static_cast<float>(i), 0.0f});
            ball->AddComponent<Rigidbody2D>();
            ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        }
        for (int frame = 0; frame < 120; ++frame) {
            other.step(kDt);
            other.scenes().ForEachObject([&](GameObject& object) { path.push_back(object.transform().position()); });
        }
        return path;
    };
    // Compares every recorded position exactly, without a tolerance: one differing bit in any
    // frame fails the test.
    EXPECT_EQ(play(), play());
}

TEST_F(Physics2DTest, AWalkerMovedByItsTransformEntersAndLeavesATriggerOnceEach) {
    GameObject* gate = Box("gate", {2.0f, 0.0f}, {1.0f, 1.0f}, nullptr, true);
    gate->AddComponent<ContactLog>(log);
    GameObject* hero = Box("hero", {0.0f, 0.0f}, {0.5f, 0.5f}, &kinematic);
    hero->AddComponent<ContactLog>(log);

    // The gate spans 1.5 to 2.5 and the hero is 0.25 wide on either side, so they overlap while
    // the hero's x lies between 1.25 and 2.75. That lasts for many frames, but each side may hear
    // only one enter and one exit.
    for (int frame = 0; frame < 40; ++frame) {  // 0.1 a frame, from x = 0 to x = 4
        hero->transform().SetPosition({0.1f * static_cast<float>(frame + 1), 0.0f, 0.0f});
        engine.step(kDt);
    }
    EXPECT_THAT(log, ElementsAre("gate>triggerEnter:hero", "hero>triggerEnter:gate", "gate>triggerExit:hero",
                                 "hero>triggerExit:gate"));
}

TEST_F(Physics2DTest, ATriggerThatGoesAwayWhileTouchedSaysSoAndTwoBareCollidersNeverMeet) {
    GameObject* door = Box("door", {0.0f, 0.0f}, {1.0f, 1.0f}, nullptr, true);
    Box("wall", {0.2f, 0.0f}, {1.0f, 1.0f});  // bare and overlapping the door: no event
    // The hero also overlaps the wall, but a kinematic body and a bare solid collider report no
    // collision, so the log names only the door.
    GameObject* hero = Box("hero", {0.0f, 0.0f}, {0.5f, 0.5f}, &kinematic);
    hero->AddComponent<ContactLog>(log);
    Steps(2);
    EXPECT_THAT(log, ElementsAre("hero>triggerEnter:door"));

    log.clear();
    // Deactivating the door ends the contact without any movement, and the hero must still be
    // told.
    door->SetActive(false);
    Steps(1);
    EXPECT_THAT(log, ElementsAre("hero>triggerExit:door"));
}

TEST_F(Physics2DTest, IgnoredLayersPassThroughEachOther) {
    GameObject* floor = Floor();
    floor->SetLayer(8);
    GameObject* ghost = GameObject::Create("ghost");
    ghost->SetLayer(9);
    ghost->transform().SetPosition({0.0f, 2.0f, 0.0f});
    Physics2D::Of(engine).IgnoreLayerCollision(8, 9);
    ghost->AddComponent<Rigidbody2D>();
    ghost->AddComponent<BoxCollider2D>();
    // The pair was set as (8, 9) and is asked for as (9, 8): the order of the layers does not
    // matter.
    EXPECT_TRUE(Physics2D::Of(engine).GetIgnoreLayerCollision(9, 8));

    Steps(100);
    // The floor's underside is at y = -1, so a centre below -2 shows that the ghost went through.
    EXPECT_LT(ghost->transform().position().y, -2.0f);
}

TEST_F(Physics2DTest, ConstraintsHoldAnAxisOrTheRotationAndASleeperWaitsToBeWoken) {
    GameObject* held = Box("held", {0.0f, 2.0f}, {1.0f, 1.0f}, &dynamic);
    auto* body = held->GetComponent<Rigidbody2D>();
    body->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    body->SetVelocity({1.0f, 0.0f});
    Steps(50);
    EXPECT_FLOAT_EQ(held->transform().position().y, 2.0f);
    // One second at a speed of 1 would bring it to about x = 1; the bound of 0.5 leaves room.
    EXPECT_GT(held->transform().position().x, 0.5f);  // the free axis still moves

    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->transform().SetPosition({5.0f, 2.0f, 0.0f});
    auto* sleeping = sleeper->AddComponent<Rigidbody2D>();
    // The flag is set after the component was added, so the body is switched off and on again for
    // it to take effect.
    sleeping->startAsleep = true;
    sleeping->SetEnabled(false);
    sleeping->SetEnabled(true);
    sleeper->AddComponent<BoxCollider2D>();
    Steps(20);
    EXPECT_TRUE(sleeping->IsSleeping());
    // Twenty steps without falling show that it really sleeps; the same number after WakeUp must
    // bring it down.
    EXPECT_FLOAT_EQ(sleeper->transform().position().y, 2.0f);
    sleeping->WakeUp();
    Steps(20);
    EXPECT_LT(sleeper->transform().position().y, 2.0f);
}

TEST_F(Physics2DTest, PointQueriesFindTheTopmostColliderFirstWithinTheLayerMask) {
    GameObject* back = Box("back", {0.0f, 0.0f}, {2.0f, 2.0f});
    GameObject* front = Box("front", {0.5f, 0.0f}, {2.0f, 2.0f}, nullptr, true);
    front->SetLayer(2);
    Physics2D& world = Physics2D::Of(engine);

    const auto names = [](const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (const Collider2D* c : found) out.push_back(c->gameObject()->name());
        return out;
    };
    // Back covers x from -1 to 1 and front from -0.5 to 1.5, so 0.4 lies in both and -0.9 in back
    // alone. Front is a trigger and is still found.
    EXPECT_THAT(names(world.OverlapPointAll({0.4f, 0.0f})), ElementsAre("front", "back"));
    EXPECT_THAT(names(world.OverlapPointAll({0.4f, 0.0f}, ~Layers::maskOf(2))), ElementsAre("back"));
    EXPECT_THAT(names(world.OverlapPointAll({5.0f, 0.0f})), IsEmpty());
    EXPECT_EQ(world.OverlapPoint({-0.9f, 0.0f}), back->GetComponent<Collider2D>());
}

TEST_F(Physics2DTest, UnusableSizesArePassedOverWithAWarningAndTheWorldGoesOn) {
    std::vector<std::string> warnings;
    engine.log().SetSink([&](EngineLogLevel, const std::string& line) { warnings.push_back(line); });
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Not a number, far too large, zero, and negative: each must keep the box out of the
    // simulation.
    const std::vector<Vector2> sizes = {{nan, 1.0f}, {1.0e30f, 1.0f}, {0.0f, 1.0f}, {1.0f, -2.0f}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        GameObject* bad = Box("bad" + std::to_string(i), {0.0f, 0.0f}, sizes[i], &dynamic);
        EXPECT_FALSE(bad->GetComponent<BoxCollider2D>()->isSimulated()) << i;
    }
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(nan);
    EXPECT_FALSE(ball->GetComponent<CircleCollider2D>()->isSimulated());
    // Its size is fine; here the position is what cannot be used.
    GameObject* lost = Box("lost", {0.0f, 0.0f}, {1.0f, 1.0f}, &dynamic);
    lost->transform().SetPosition({nan, 0.0f, 0.0f});

    Steps(5);
    // Four boxes, one circle and the lost box make six. The sink takes lines of every level, so
    // any other message would also break the count.
    EXPECT_EQ(warnings.size(), 6u);  // once per object, not per frame
    // The body stayed where it was, and a dynamic body puts its object back there.
    EXPECT_TRUE(std::isfinite(lost->transform().position().x));
}

}  // namespace
}  // namespace platform
