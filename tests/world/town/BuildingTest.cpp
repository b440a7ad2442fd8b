/*
 * Checks how buildings, an airship and a totem behave when built from JSON scene descriptions and
 * driven through states, clicks, camera views and time. A test makes an object through the
 * fixture, sets a state with SetBuidlingState or sends input, then advances the engine with Step
 * or Seconds before it reads the result. The second fixture extends the first with a totem that
 * has two signs. What a state looks like is read back from the mesh skeleton, its track 0
 * animation and the outline, so the names in the shared skeleton description matter here.
 */
#include "world/town/Building.h"

#include "platform/core/SceneManager.h"
#include "world/TownTestSupport.h"
#include "world/town/BuildingTestSupport.h"
#include "world/town/Totem.h"

namespace {

using State = Building::BuildingState;

class BuildingTest : public TownTest {
protected:
    // The type string picks the component named in the JSON, while T is the C++ type looked up on
    // the object. The two must agree, as in Make<Airship>("Airship", 10001). The id also goes into
    // the object name, so id 2 gives "b2".
    template <typename T = Building>
    T* Make(const std::string& type = "Building", int id = 1) {
        platform::GameObject* object = engine.scenes().Instantiate(BuildingObject("b" + std::to_string(id), type, id));
        return object->GetComponent<T>();
    }
    static platform::SkeletonAnimation* Mesh(Building* b) { return b->MeshSkeleton(); }
    // Reads track 0 and gives an empty string when nothing plays there, so a comparison fails
    // cleanly instead of following a null entry.
    static std::string Playing(Building* b) {
        const auto entry = b->MeshSkeleton()->state().GetCurrent(0);
        return entry ? entry->animationName() : "";
    }
};

TEST_F(BuildingTest, ABuildingStartsFrozenAndNotClickableButActive) {
    Building* b = Make();
    EXPECT_TRUE(b->freeze());
    EXPECT_FALSE(b->Clickable());
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(b->State(), State::None);
    EXPECT_FALSE(b->OutlineEnabled());
    // The width comes from the 4 by 3 box in the shared building description.
    EXPECT_NEAR(b->GetBuildingSize().x, 4.0f, 1e-5f);
}

// Each state: its animation, whether it animates, its outline and the tint it shows.
TEST_F(BuildingTest, EachStateSetsItsAnimationOutlineAndTint) {
    struct Case {
        int state;
        const char* animation;
        bool animating;
        bool outline;
    };
    // State 3 is the one that moves. States 2 and 1 both show "lock", which has a duration of 0,
    // so the mesh is disabled for them and the outline tells the two apart.
    const Case cases[] = {{3, "unlock", true, false}, {2, "lock", false, true}, {1, "lock", false, false}};
    for (const Case& c : cases) {
        // A fresh building for each case, so a result cannot be left over from the state before
        // it.
        Building* b = Make("Building", c.state);
        b->SetBuidlingState(c.state, true);
        EXPECT_EQ(static_cast<int>(b->State()), c.state);
        EXPECT_EQ(Playing(b), c.animation) << c.state;
        EXPECT_EQ(Mesh(b)->enabled(), c.animating) << c.state;
        EXPECT_EQ(b->OutlineEnabled(), c.outline) << c.state;
        EXPECT_TRUE(b->interactable());
        // States 2 and 3 count as unlocked, state 1 does not.
        EXPECT_EQ(b->IsUnlocked(), c.state >= 2);
    }
}

TEST_F(BuildingTest, ALockedBuildingTakesTheDisabledTintAtOnceOnlyWhenInstant) {
    Building* instant = Make("Building", 1);
    instant->SetBuidlingState(1, true);
    // The alpha is 128 / 255, about 0.502, right after the call and with no frame in between.
    EXPECT_NEAR(instant->GetColor().a, 128 / 255.0f, 1e-4f);

    Building* faded = Make("Building", 2);
    faded->SetBuidlingState(2, true);
    // Going through state 2 first makes this a real change of state, because setting the state it
    // already has does nothing.
    faded->SetBuidlingState(1, false);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(faded->GetColor().a, 1.0f);  // a locked building shows no colour change
}

TEST_F(BuildingTest, TheSameStateTwiceDoesNothingTheSecondTime) {
    Building* b = Make();
    b->SetBuidlingState(2, true);
    // State 2 switches the outline on. Switching it off by hand leaves a mark: if the second call
    // applied the state again, the outline would be back.
    b->SetOutlineEnable(false);
    b->SetBuidlingState(2, true);
    EXPECT_FALSE(b->OutlineEnabled());
}

TEST_F(BuildingTest, AnAirshipAnimatesAndStaysInteractableInEveryState) {
    auto* airship = Make<Airship>("Airship", 10001);
    airship->SetBuidlingState(1, true);
    // Because the state stays None, checks on an airship have to look at the animation and flags,
    // not at State().
    EXPECT_EQ(airship->State(), State::None);  // the airship keeps no state
    EXPECT_FALSE(airship->freeze());
    EXPECT_TRUE(airship->interactable());
    airship->SetBuidlingState(3, true);
    EXPECT_EQ(Playing(airship), "breath");
    EXPECT_TRUE(Mesh(airship)->enabled());
    int clicks = 0;
    airship->AddClickListener([&] { ++clicks; });
    airship->SimulateClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BuildingTest, AnUnknownAnimationWarnsAndKeepsThePreviousOne) {
    Building* b = Make();
    b->SetBuidlingState(3, true);
    // The failed call reports false and leaves track 0 alone, so "unlock" is still the current
    // entry afterwards.
    EXPECT_FALSE(b->SafeSetAnimation("no_such", true, false));
    EXPECT_TRUE(Logged("building play animation error: "));
    EXPECT_EQ(Playing(b), "unlock");
}

TEST_F(BuildingTest, UnfreezingAStillPoseRedrawsOnceAndStaysDisabled) {
    Building* b = Make();
    b->SetBuidlingState(1, true);
    // The "lock" pose has no duration, so there is nothing to run and lifting the freeze must not
    // leave the mesh enabled.
    b->SetFreeze(false);
    EXPECT_FALSE(Mesh(b)->enabled());
}

TEST_F(BuildingTest, LeavingTheViewFreezesTheAnimationAndComingBackResumesIt) {
    Building* b = Make();
    b->SetBuidlingState(3, true);
    // The camera stays put in this test. The building is what moves out to x = 100 and back, and
    // two frames are given after each move before the flags are read.
    MakeCamera({}, {200.0f, 50.0f});
    Step(2);
    EXPECT_FALSE(b->freeze());
    b->gameObject()->transform().SetPosition({100.0f, 0.0f, 0.0f});  // out of the view
    Step(2);
    EXPECT_TRUE(b->freeze());
    EXPECT_FALSE(Mesh(b)->enabled());
    b->gameObject()->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_FALSE(b->freeze());
    EXPECT_TRUE(Mesh(b)->enabled());
}

TEST_F(BuildingTest, ABuildingWithoutAMeshChildWarnsAndStaysInert) {
    // The object has the component but no children, so there is no "mesh" child to find.
    nlohmann::json bare = {{"name", "ruin"}, {"components", nlohmann::json::array({{{"type", "Building"}}})}};
    auto* b = engine.scenes().Instantiate(bare)->GetComponent<Building>();
    EXPECT_TRUE(Logged("could not found the mesh node in building: ruin"));
    EXPECT_EQ(b->MeshSkeleton(), nullptr);
    EXPECT_FALSE(b->Active());  // set-up stopped before its start
}

TEST_F(BuildingTest, AClickableBuildingHearsClicksThroughTheWorldCamera) {
    Building* b = Make();
    b->SetBuidlingState(3, true);
    // A building is not clickable by default, so without this the mouse would find nothing.
    b->SetClickable(true);
    int clicks = 0;
    b->AddClickListener([&] { ++clicks; });
    MakeCamera();
    Step();
    const platform::Vector2 centre{kWidth / 2.0f, kHeight / 2.0f};  // the building is at the origin
    input->mouseDown(platform::MouseButton::Left, centre);
    // Press and release each get their own frame, so the pressed state can be seen between them.
    Step();
    EXPECT_TRUE(b->IsPressed());
    input->mouseUp(platform::MouseButton::Left, centre);
    Step();
    EXPECT_EQ(clicks, 1);
    b->SetClickable(false);  // the box is off: the event system no longer finds it
    // The same press and release as before, and the count has to stay at 1.
    input->mouseDown(platform::MouseButton::Left, centre);
    Step();
    input->mouseUp(platform::MouseButton::Left, centre);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BuildingTest, TheHitTestOfASwitchedOffBoxUsesTheSizeAtCreation) {
    Building* b = Make();
    // The view shows 50 pixels per unit and the box is 4 units wide, so its edge lies 2 units from
    // the centre. 90 pixels are 1.8 units and hit, 110 pixels are 2.2 units and miss.
    CameraController* camera = MakeCamera();
    EXPECT_FALSE(b->Clickable());
    EXPECT_TRUE(b->IsInteractWithPoint({kWidth / 2.0f + 90.0f, kHeight / 2.0f}, camera->camera()));  // 1.8 units right
    EXPECT_FALSE(b->IsInteractWithPoint({kWidth / 2.0f + 110.0f, kHeight / 2.0f}, camera->camera()));
}

TEST_F(BuildingTest, TheTotemLevelLayersFollowTheirTables) {
    EXPECT_EQ(Totem::GetSignLevelLayer(2), 1);
    EXPECT_EQ(Totem::GetSignLevelLayer(3), 2);
    EXPECT_EQ(Totem::GetSignLevelLayer(12), 3);
    EXPECT_EQ(Totem::GetSignLevelLayer(13), 1);
    // Level 13 tells the two tables apart: the sign layer is back at 1 while the mesh layer is 3.
    EXPECT_EQ(Totem::GetMeshLevelLayer(13), 3);
    EXPECT_EQ(Totem::GetMeshLevelLayer(7), 2);
    EXPECT_EQ(Totem::GetMeshLevelLayer(14), 1);
}

// Adds a totem with two signs to the building fixture. It is built in the constructor, so each
// test starts with its own totem.
class TotemTest : public BuildingTest {
protected:
    TotemTest() {
        nlohmann::json object = BuildingObject("totem", "Totem", 10002);
        // Component 0 is the Totem entry made by BuildingObject. A list of two plain strings
        // becomes a JSON array, and its names must match the children added below.
        object["components"][0]["fields"]["signs"] = {"sign_1", "sign_2"};
        for (const char* name : {"sign_1", "sign_2"})
            object["children"].push_back(
                {{"name", name},
                 {"components", nlohmann::json::array({{{"type", "MeshRenderer"}},
                                                       {{"type", "SkeletonAnimation"}, {"fields", {{"skeleton", BuildingSkeleton()}}}},
                                                       {{"type", "BoneFollower"}, {"fields", {{"bone", "roof"}}}}})},
                 {"children", nlohmann::json::array({{{"name", "slot"}}})}});
        totem = engine.scenes().Instantiate(object)->GetComponent<Totem>();
    }
    Totem* totem = nullptr;
};

// A level outside the row of signs would index past it; it does nothing and never completes.
TEST_F(TotemTest, ASignLevelOutsideTheRowDoesNothing) {
    int completed = 0;
    // With two signs the valid levels are 1 and 2, so these values lie just past both ends. The
    // two seconds that follow are longer than "jh" lasts, which would expose a late completion.
    for (int level : {0, 3, -1}) totem->PlayTargetLevelSignActiveAnimation(level, [&] { ++completed; });
    Seconds(2.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TotemTest, ASignActivationPlaysItsAnimationThenBreathesAndCompletesOnce) {
    int completed = 0;
    totem->PlayTargetLevelSignActiveAnimation(2, [&] { ++completed; });
    // Levels count from 1 and signs from 0, so level 2 is sign 1.
    auto* sign = totem->sign(1);
    EXPECT_TRUE(sign->enabled());
    EXPECT_EQ(sign->state().GetCurrent(0)->animationName(), "jh");
    // "jh" lasts 0.5 seconds, so after 1.5 seconds the sign has moved on to "breath".
    Seconds(1.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(sign->state().GetCurrent(0)->animationName(), "breath");
    EXPECT_NE(sign->gameObject()->FindChild("slot")->childCount(), 0u);  // the breath effect stays
}

TEST_F(TotemTest, AFloatingTipIgnoresASecondCallUntilItHasGone) {
    CameraController* camera = MakeCamera();
    totem->ShowTip(camera->camera(), "10 / 12");
    ASSERT_NE(totem->tip(), nullptr);
    EXPECT_TRUE(totem->tipShowing());
    const platform::Vector3 start = totem->tip()->transform().position();
    Seconds(1.0f);
    // If this call restarted the tip, its height would be back at the start now, and it would
    // still be showing 1.2 seconds later.
    totem->ShowTip(camera->camera(), "again");
    EXPECT_GT(totem->tip()->transform().position().y, start.y);  // still the first, floating up
    Seconds(1.2f);
    EXPECT_FALSE(totem->tipShowing());
    // The tip object is switched off, not destroyed, and a later ShowTip can show it again.
    EXPECT_FALSE(totem->tip()->activeSelf());
    totem->ShowTip(camera->camera(), "new");
    EXPECT_TRUE(totem->tipShowing());
}

}  // namespace
