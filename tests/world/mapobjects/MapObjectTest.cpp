/*
 * Builds small scenes from JSON text, runs simulated time over them and checks what map objects
 * report about themselves. The fixture puts a path named line into the scene first, because the
 * crows look it up by the text "/line". Crow tests go through MakeCrow and then alternate between
 * Seconds and reads of state, direction and position. The leaf and machine part tests read their
 * component right after it is instantiated, without advancing time.
 */
#include "world/mapobjects/MapObject.h"

#include "platform/core/SceneManager.h"
#include "world/TownTestSupport.h"
#include "world/mapobjects/MachinePartData.h"

namespace {

using MapObjects::Crow;

// The fields text is pasted in unquoted, so it must itself be a JSON object, "{}" at the least.
// The object's own component stays at index 0 of the array, which the leaf test relies on when it
// swaps the crow out. The three breath animations have different lengths, so a length alone tells
// which one plays.
nlohmann::json Bird(const std::string& fields) {
    return nlohmann::json::parse(R"({"name": "crow", "components": [{"type": "Crow", "fields": )" + fields + R"(}],
        "children": [{"name": "body", "components": [{"type": "MeshRenderer"}, {"type": "SkeletonAnimation", "fields": {"skeleton":
            {"bones": [{"name": "root"}], "animations": [{"name": "fly", "duration": 0.4},
             {"name": "breath_1", "duration": 1}, {"name": "breath_2", "duration": 2}, {"name": "breath_3", "duration": 3}]},
            "animation": "fly", "loop": true}}]}]})");
}

class MapObjectTest : public TownTest {
protected:
    // The path runs 9 units along x from the origin, so a crow's x position shows how far along it
    // is.
    MapObjectTest() {
        engine.scenes().Instantiate(nlohmann::json::parse(
            R"({"name": "line", "components": [{"type": "PathCreator", "fields": {"points": [[0, 0], [9, 0]]}}]})"));
    }
    Crow* MakeCrow(const std::string& fields) { return engine.scenes().Instantiate(Bird(fields))->GetComponent<Crow>(); }
};

// The waits add up to 5.8, 6.2, 64.2 and 67.2 seconds. They bracket the end of the flight near 6
// seconds and the next take-off about a minute after it, which leaves room for a rest that is not
// exact.
TEST_F(MapObjectTest, ACrowFliesItsPathInAboutSixSecondsAndRestsAboutAMinute) {
    Crow* crow = MakeCrow(R"({"flyPath": "/line"})");
    EXPECT_TRUE(crow->IsFlying());
    EXPECT_EQ(crow->State(), Crow::FlyState::Fly);
    Seconds(5.8f);
    EXPECT_EQ(crow->State(), Crow::FlyState::Fly);
    Seconds(0.4f);
    EXPECT_NE(crow->State(), Crow::FlyState::Fly);
    EXPECT_FALSE(crow->skeleton()->enabled());
    Seconds(58.0f);
    EXPECT_EQ(crow->State(), Crow::FlyState::Idle);
    Seconds(3.0f);
    EXPECT_EQ(crow->State(), Crow::FlyState::Fly);
    EXPECT_TRUE(crow->skeleton()->enabled());
}

TEST_F(MapObjectTest, UnderTheReverseRuleACrowFliesForthAndBackFacingTheWayItGoes) {
    // Instruction 1 doubles the route: 9 units out and 9 back give the length of 18. The checks
    // below fall at 3, 9 and 13 seconds, which are the way out, the way back and after landing at
    // the start.
    Crow* crow = MakeCrow(R"({"flyPath": "/line", "flyPathInstruction": 1, "loopFly": false})");
    EXPECT_FLOAT_EQ(crow->GetPathLength(), 18.0f);
    Seconds(3.0f);
    EXPECT_EQ(crow->FlyDirection(), Crow::Direction::Right);
    EXPECT_GT(crow->transform().position().x, 3.0f);
    EXPECT_LT(crow->skeleton()->gameObject()->transform().localScale().x, 0.0f);  // mirrored to face right
    Seconds(6.0f);  // on the way back
    EXPECT_EQ(crow->FlyDirection(), Crow::Direction::Left);
    EXPECT_GT(crow->skeleton()->gameObject()->transform().localScale().x, 0.0f);
    Seconds(4.0f);
    EXPECT_FALSE(crow->IsFlying());  // without loopFly the crow stays down
    EXPECT_NEAR(crow->transform().position().x, 0.0f, 0.2f);
}

TEST_F(MapObjectTest, ACrowWithoutAPathNeverFlies) {
    Crow* crow = MakeCrow(R"({})");
    EXPECT_FALSE(crow->IsFlying());
    Seconds(1.0f);
    EXPECT_EQ(crow->State(), Crow::FlyState::Idle);
}

TEST_F(MapObjectTest, ALeafSwaysItsOwnAnimationWithAPauseAfterIt) {
    nlohmann::json leaf = Bird("{}");
    leaf["name"] = "leaf";
    // Only the first component is replaced, so the leaf keeps the child with the skeleton and its
    // animations.
    leaf["components"][0] = {{"type", "Leaf"}, {"fields", {{"leafAnimationType", 1}, {"loopIntervalSeconds", 1.5}}}};
    auto* object = engine.scenes().Instantiate(leaf)->GetComponent<MapObjects::Leaf>();
    const auto entry = object->skeleton()->state().GetCurrent(0);
    EXPECT_EQ(entry->animationName(), "breath_2");
    EXPECT_TRUE(entry->loop());
    // Type 1 picks breath_2, which lasts 2 seconds, and the interval of 1.5 is added to the
    // entry's end: 2 + 1.5 = 3.5. The pause is thus part of each loop of the same entry.
    EXPECT_FLOAT_EQ(entry->animationEnd(), 3.5f);
}

TEST_F(MapObjectTest, MachinePartsAreFoundByNameAndByModel) {
    // The gear names a mesh that matches the child object gear_model, while the bolt has neither
    // mesh nor colour and so shows the defaults.
    auto* data = engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "machine",
        "components": [{"type": "MachinePartData", "fields": {"parts": [{"name": "gear", "mesh": "gear_model"}, {"name": "bolt"}]}}],
        "children": [{"name": "gear_model"}]})"))->GetComponent<MachinePartData>();
    ASSERT_NE(data->GetPartByName("bolt"), nullptr);
    EXPECT_EQ(data->GetPartByName("nut"), nullptr);
    // The lookup by model answers with the part's own name, gear, and not with the name of the
    // mesh.
    EXPECT_EQ(data->GetPartByMeshName("gear_model")->name, "gear");
    EXPECT_FLOAT_EQ(data->GetPartByName("bolt")->lockColor.r, 0.16f);
}

}  // namespace
