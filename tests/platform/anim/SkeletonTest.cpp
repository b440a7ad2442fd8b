/*
 * Drives skeleton players through playback, listener and pose scenarios, then checks the order of
 * raised events, the bones' world positions and the quads drawn. The fixture builds one mascot
 * from JSON and listens to its animation state, so a test sets an animation, advances time with
 * Frames or a direct Update, and reads the log, the skeleton or the MeshRenderer. Sixty frames
 * make one second, so 15 frames are one 0.25 s cycle of idle. The last test works without an
 * engine: it parses data, updates an AnimationState and applies that to a Skeleton.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>

#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/BoneFollower.h"
#include "platform/core/ContentSource.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/MeshRenderer.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// In the setup pose the hand stands at (0.5, 0.5): 0.5 up from root to body, then 0.5 to the
// right. Idle turns the body by 90 degrees over its 0.25 s, which moves the hand but not the body.
// The badge child follows the hand, so it shows whether a bone's pose reaches another object's
// transform.
constexpr const char* kMascot = R"({"name": "mascot", "components": [{"type": "SkeletonAnimation", "fields": {"skeleton": {
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.5}, {"name": "hand", "parent": "body", "x": 0.5}],
    "skins": ["default", "gold"],
    "animations": [
      {"name": "a_ready", "duration": 0.5},
      {"name": "b_start", "duration": 0.5, "events": [{"time": 0.25, "name": "start"}, {"time": 0.4, "name": "late"}]},
      {"name": "idle", "duration": 0.25, "events": [{"time": 0.1, "name": "blink"}],
       "bones": {"body": {"rotate": [[0, 0], [0.25, 90]]}}}]}}}],
    "children": [{"name": "badge", "components": [{"type": "BoneFollower", "fields": {"bone": "hand"}}]}]})";

// The listeners are added once per test, before any animation is set, so they run ahead of
// listeners a test adds to the same event of the state.
class SkeletonTest : public AnimFixture {
protected:
    SkeletonTest() : mascot(Build(kMascot)), player(mascot->GetComponent<SkeletonAnimation>()) {
        // Makes one listener per event kind. The frame count is read when the event is raised, not
        // when the listener is added, so a line such as "start idle@12" dates the event itself.
        // The pointer is kept without a copy, which is fine for the string literals passed here.
        auto record = [this](const char* what) {
            return [this, what](TrackEntry& entry) {
                log.push_back(std::string(what) + " " + entry.animationName() + "@" + std::to_string(engine.time().frameCount()));
            };
        };
        // A null owner ties the listener to no object; a test that needs one to end with an object
        // passes that object instead.
        player->state().Start.Add(nullptr, record("start"));
        player->state().Complete.Add(nullptr, record("complete"));
        player->state().Event.Add(nullptr, [this](TrackEntry& entry, const TimedEvent& event) {
            log.push_back("event " + event.name + " " + entry.animationName() + "@" + std::to_string(engine.time().frameCount()));
        });
    }
    // Must stay declared before player: members are initialised in declaration order, and player
    // is fetched from mascot.
    GameObject* mascot;
    SkeletonAnimation* player;
    std::vector<std::string> log;
};

TEST_F(SkeletonTest, AQueuedAnimationFollowsInOrderAndItsEventFiresOnTime) {
    const int64_t f = engine.time().frameCount();
    player->state().SetAnimation(0, "a_ready", false);
    // A delay of 0 on a queued entry means right after the one before it, so it is turned into
    // that entry's 0.5 s duration, as the next check shows.
    auto queued = player->state().AddAnimation(0, "b_start", false, 0.0f);
    EXPECT_FLOAT_EQ(queued->delay(), 0.5f);
    // Ten frames more than the 60 both animations need, so anything raised after the last
    // completion would also land in the log. The start of a_ready is expected at frame 1 because
    // it is raised by the first update, not by SetAnimation.
    Frames(70);
    auto at = [f](int64_t frame) { return "@" + std::to_string(f + frame); };
    // a_ready ends at frame 30; b_start starts then, its events at 0.25 s and 0.4 s in.
    EXPECT_THAT(log, ElementsAre("start a_ready" + at(1), "complete a_ready" + at(30), "start b_start" + at(30),
                                 "event start b_start" + at(45), "event late b_start" + at(54), "complete b_start" + at(60)));
    // With nothing queued behind it, a finished entry that does not loop stays current and reports
    // itself complete rather than leaving the track empty.
    auto current = player->state().GetCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->animationName(), "b_start");
    EXPECT_TRUE(current->IsComplete());
}

TEST_F(SkeletonTest, ALoopingAnimationCompletesEveryCycle) {
    player->state().SetAnimation(0, "idle", true);
    Frames(60);  // one second: four cycles of 0.25 s
    // Counts the lines that begin with the prefix, since each ends in a frame number that differs
    // from cycle to cycle. The blink at 0.1 s is due at 0.1, 0.35, 0.6 and 0.85 s, once in each of
    // the four cycles, while the start is raised for the entry and not per cycle.
    const auto count = [this](const std::string& prefix) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("complete idle"), 4);
    EXPECT_EQ(count("event blink"), 4);
    EXPECT_EQ(count("start idle"), 1);
}

// An entry's End is raised as soon as something takes its place or the tracks are cleared; no
// frame has to pass first.
TEST_F(SkeletonTest, EmptyAndClearedTracksEndTheirEntries) {
    std::vector<std::string> ended;
    player->state().End.Add(nullptr, [&](TrackEntry& e) { ended.push_back(e.animationName()); });
    player->state().SetAnimation(1, "idle", true);
    Frames(1);
    player->state().SetEmptyAnimation(1, 0.1f);
    EXPECT_THAT(ended, ElementsAre("idle"));
    // The empty entry lasts 0.1 s, which is 6 frames; the seventh leaves room for rounding.
    Frames(7);
    EXPECT_EQ(player->state().GetCurrent(1), nullptr);  // the empty entry played out and left
    player->state().SetAnimation(0, "a_ready", false);
    player->state().AddAnimation(0, "b_start", false, 0.0f);
    player->state().ClearTracks();
    // b_start was still queued when the tracks were cleared. It never began, so it raises no End,
    // and the 40 frames that follow show that it does not start later either.
    EXPECT_THAT(ended, ElementsAre("idle", TrackEntry::kEmptyName, "a_ready"));
    Frames(40);
    EXPECT_EQ(player->state().GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, CallbacksNeverReachADestroyedObject) {
    GameObject* watcher = GameObject::Create("watcher");
    int watcherCalls = 0;
    auto entry = player->state().SetAnimation(0, "idle", true);
    // The watcher is the listener's owner: destroying it must silence the callback although the
    // entry itself plays on. Each 15 frames hold one completion, so a callback that outlived its
    // owner would bring the count to 2.
    entry->Complete.Add(watcher, [&](TrackEntry&) { ++watcherCalls; });
    Frames(15);
    EXPECT_EQ(watcherCalls, 1);
    Object::Destroy(watcher);
    Frames(15);
    EXPECT_EQ(watcherCalls, 1);

    // The skeleton's own object destroyed by an event: nothing more is raised in that step.
    player->state().Event.Add(nullptr, [this](TrackEntry&, const TimedEvent&) { Object::Destroy(mascot); });
    // The fixture's own Event listener was added earlier than the destroying one, so it still logs
    // the first blink. The later blinks and the completions of the same step must not appear,
    // because the state has to stop once its object is gone.
    log.clear();
    player->Update(1.0f);  // four loops' worth in one step
    EXPECT_THAT(log, ElementsAre("event blink idle@" + std::to_string(engine.time().frameCount())));
}

// Replacing an entry from inside its own callback has to end the walk over its remaining events.
// The step of 0.45 s passes both 0.25 s and 0.4 s, so "late" would be raised if the state went on
// with the old entry.
TEST_F(SkeletonTest, AListenerThatReplacesTheEntryStopsItsOtherCallbacks) {
    auto entry = player->state().SetAnimation(0, "b_start", false);
    entry->Event.Add(nullptr, [this](TrackEntry&, const TimedEvent& event) {
        if (event.name == "start") player->state().SetAnimation(0, "idle", true);
    });
    player->Update(0.45f);  // both events and the end fall in this step
    EXPECT_EQ(std::count(log.begin(), log.end(), "event late b_start@" + std::to_string(engine.time().frameCount())), 0);
    EXPECT_EQ(player->state().GetCurrent(0)->animationName(), "idle");
}

// Listeners may be removed while their event is being raised. One that has already run keeps its
// count, one that has not run yet is skipped, and the list must survive the change during the
// walk.
TEST_F(SkeletonTest, ARemovedListenerHearsNothingMoreEvenWithinTheEventBeingRaised) {
    int first = 0, second = 0;
    platform::Event<TrackEntry&>::ListenerId secondId = 0;
    // The first listener takes itself and the next one out while the completion is raised.
    const auto firstId = player->state().Complete.Add(nullptr, [&](TrackEntry&) { ++first; });
    secondId = player->state().Complete.Add(nullptr, [&](TrackEntry&) { ++second; });
    // Stands behind both counters, so each has counted once by the time it removes them. The
    // second id is captured by reference and the first by value; both are set before any
    // completion is raised.
    player->state().Complete.Add(nullptr, [&, firstId](TrackEntry&) {
        player->state().Complete.Remove(firstId);
        player->state().Complete.Remove(secondId);
    });
    const std::size_t listening = player->state().Complete.size();
    player->state().SetAnimation(0, "idle", true);
    Frames(15);  // one loop of 0.25 s
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(player->state().Complete.size(), listening - 2);
    Frames(15);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Removing an id that is already gone returns false and changes nothing, which is why the
    // listener above can go on calling Remove at each completion.
    EXPECT_FALSE(player->state().Complete.Remove(firstId));

    // Removed before a later listener of the same event runs: that one is skipped.
    int late = 0;
    platform::Event<TrackEntry&>::ListenerId lateId = 0;
    // Added before the listener it removes, so it runs first. It must capture lateId by reference,
    // because the id is assigned only on the next line.
    player->state().Complete.Add(nullptr, [&](TrackEntry&) { player->state().Complete.Remove(lateId); });
    lateId = player->state().Complete.Add(nullptr, [&](TrackEntry&) { ++late; });
    Frames(15);
    EXPECT_EQ(late, 0);
}

TEST_F(SkeletonTest, PoseSkinsAndTheBoneFollower) {
    player->state().SetAnimation(0, "idle", false);
    Frames(15);  // the body has turned 90 degrees: the hand swings from (0.5, 0.5) to (0, 1)
    const Bone* hand = player->skeleton().FindBone("hand");
    EXPECT_NEAR(hand->worldX, 0.0f, 1e-4f);
    EXPECT_NEAR(hand->worldY, 1.0f, 1e-4f);
    GameObject* badge = mascot->FindChild("badge");
    // The mascot stands at the origin, so the badge's position can be compared with the bone's
    // world position directly.
    EXPECT_NEAR(badge->transform().position().y, 1.0f, 1e-4f);
    player->SetToSetupPose();
    EXPECT_NEAR(player->skeleton().FindBone("hand")->worldX, 0.5f, 1e-4f);

    player->SetSkin("gold");
    // The skeleton has no skin of this name: the call leaves "gold" in place and gives a single
    // warning.
    player->SetSkin("silver");
    EXPECT_EQ(player->skeleton().skin(), "gold");
    EXPECT_EQ(warnings.size(), 1u);
    // Drawn as one placeholder per bone, labelled only under the debug setting.
    const auto& quads = mascot->GetComponent<MeshRenderer>()->quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].label, "");
    // The setting is static and so shared by all players; it is switched off again at the end to
    // keep it from reaching other tests. The zero-length Update redraws the quads without moving
    // the animation.
    SkeletonPlayer::SetDebugLabels(true);
    player->Update(0.0f);
    EXPECT_EQ(quads[0].label, "idle [gold]");
    SkeletonPlayer::SetDebugLabels(false);
}

// Slots carry a bone drawing's colour and visibility; their setup pose puts them back without
// touching the bones, the whole setup pose resets both.
TEST_F(SkeletonTest, SlotsGoBackToTheirSetupPoseApartFromTheBones) {
    // Quads follow the order of the bones, so 0 is the root, 1 the body and 2 the hand. A hidden
    // slot keeps its quad and is drawn with alpha 0, which leaves these indices stable.
    player->state().SetAnimation(0, "idle", false);
    Frames(15);
    Slot* hand = player->skeleton().FindSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(player->skeleton().FindSlot("tail"), nullptr);
    hand->color = {1.0f, 0.0f, 0.0f, 0.5f};
    player->skeleton().FindSlot("body")->visible = false;
    player->Update(0.0f);
    const auto& quads = mascot->GetComponent<MeshRenderer>()->quads();
    EXPECT_EQ(quads[2].color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.0f);

    // Both setup-pose calls redraw at once: the quads are read right after them with no Update
    // between. Here the hand stays at x = 0, where the animation put it; the full reset below
    // brings it back to 0.5.
    player->SetSlotsToSetupPose();
    EXPECT_EQ(quads[2].color, Color{});
    EXPECT_FLOAT_EQ(quads[1].color.a, 1.0f);
    EXPECT_NEAR(player->skeleton().FindBone("hand")->worldX, 0.0f, 1e-4f);  // the pose stays

    hand->color.a = 0.0f;
    player->SetToSetupPose();
    EXPECT_EQ(quads[2].color, Color{});
    EXPECT_NEAR(player->skeleton().FindBone("hand")->worldX, 0.5f, 1e-4f);
}

// Each bone's sprite is looked up once, and again when the sprite resolver changes.
TEST_F(SkeletonTest, BoneSpritesAreLookedUpAgainWhenTheResolverChanges) {
    Frames(1);
    const auto& quads = mascot->GetComponent<MeshRenderer>()->quads();
    ASSERT_EQ(quads.size(), 3u);
    const auto placeholderRoot = quads[0].sprite;
    ASSERT_NE(placeholderRoot, nullptr);
    const auto art = Sprite::wholeTexture("body art", std::make_shared<Texture>("body art", 2, 2), 100.0f);
    // The lookup name is the skeleton's name, a slash and the bone's name. A null answer leaves
    // the bone with its placeholder, as the root shows.
    render->SetSpriteResolver([art](const std::string& name) { return name == "mascot/body" ? art : nullptr; });
    Frames(1);
    EXPECT_EQ(quads[1].sprite, art);
    EXPECT_EQ(quads[0].sprite, placeholderRoot);
}

// A skeleton that can't be used still gives a valid player with the requested animation current.
// The cases are a name that nothing provides, a parent that is not among the bones, and an
// animation that moves an unknown bone.
TEST_F(SkeletonTest, BadSkeletonsAndAnimationsShowPlaceholders) {
    int n = 0;
    for (const char* skeleton : {R"("no_such_skeleton")", R"({"bones": [{"name": "a", "parent": "later"}]})",
                                 R"({"animations": [{"name": "x", "bones": {"ghost": {}}}]})"}) {
        SCOPED_TRACE(skeleton);
        warnings.clear();
        // Inline skeletons take their object's name: one name per case, so each warns anew.
        GameObject* object = Build(std::string(R"({"name": "s)") + std::to_string(++n) +
                                   R"(", "components": [{"type": "SkeletonGraphic", "fields": {"skeleton": )" +
                                   skeleton + R"(, "animation": "run", "loop": true}}]})");
        auto* graphic = object->GetComponent<SkeletonGraphic>();
        ASSERT_TRUE(graphic->valid());
        EXPECT_EQ(graphic->state().GetCurrent(0)->animationName(), "run");
        EXPECT_EQ(warnings.size(), 2u);  // the skeleton, then its missing animation
        EXPECT_EQ(object->GetComponent<MeshRenderer>()->layer(), render->renderer().layers().nameToLayer("UI"));
        Frames(40);  // the 0.5 s stand-in loops without trouble
        // 40 frames are about 0.67 s, more than one 0.5 s loop: the track time counts on across
        // loops instead of wrapping to 0.
        EXPECT_GT(graphic->state().GetCurrent(0)->trackTime(), 0.6f);
    }
}

TEST_F(SkeletonTest, PlayersOfOneTextShareItsDataButNotTheirPoseAndChangedTextParsesAnew) {
    std::map<std::string, std::string> files = {
        {"hero", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 0.5}],
                     "animations": [{"name": "wave", "duration": 0.5, "bones": {"arm": {"translate": [[0, 0, 0], [0.5, 0, 1]]}}}]})"}};
    files["twin"] = files["hero"];
    // The loader reads the map by reference at each call, so changing an entry later acts like a
    // changed file. The map has to outlive every load made through it.
    ContentSource::Of(engine).SetLoader(ContentKind::Skeleton, [&](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    auto make = [this](const std::string& skeleton) {
        return Build(R"({"name": "p", "components": [{"type": "SkeletonAnimation", "fields": {"skeleton": ")" + skeleton +
                     R"("}}]})")
            ->GetComponent<SkeletonAnimation>();
    };
    SkeletonAnimation* first = make("hero");
    SkeletonAnimation* second = make("hero");
    EXPECT_EQ(&first->skeleton().data(), &second->skeleton().data());
    // The same text under another name is other data: its name picks the bones' sprites.
    EXPECT_NE(&make("twin")->skeleton().data(), &first->skeleton().data());

    first->state().SetAnimation(0, "wave", false);
    // Halfway through the 0.5 s animation the arm has risen by half of its one unit. The second
    // player shares the parsed data, yet its bone stays at 0 because each skeleton holds its own
    // pose.
    Frames(15);
    EXPECT_EQ(second->state().GetCurrent(0), nullptr);
    EXPECT_NEAR(first->skeleton().FindBone("arm")->worldY, 0.5f, 1e-4f);
    EXPECT_NEAR(second->skeleton().FindBone("arm")->worldY, 0.0f, 1e-4f);

    // A pack replaces the file under the same name: new players read the new text, old ones keep theirs.
    files["hero"] = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}, {"name": "hand", "parent": "arm"}]})";
    SkeletonAnimation* updated = make("hero");
    EXPECT_EQ(updated->skeleton().bones().size(), 3u);
    EXPECT_EQ(first->skeleton().bones().size(), 2u);
    EXPECT_NE(first->skeleton().data().FindAnimation("wave"), nullptr);
}

// Bones placed from a parent that is not the bone just before them (branches, a second root), in
// the setup pose, turned by an animation, and back in the setup pose.
TEST(SkeletonPose, BranchesAndSecondRootsArePlacedFromTheirOwnParents) {
    // Worked example: the root at (1, 0) is turned 90 degrees with scale 2, so a's offset (1, 0)
    // becomes (0, 2) and places it at (1, 2). For b, (0, 1) becomes (-2, 0) and gives (-1, 0); its
    // own -90 degrees and scale 0.5 cancel the root's, so d lies one plain unit further right at
    // (0, 0).
    const auto data = SkeletonData::Parse("branches", R"({"bones": [
        {"name": "root", "x": 1, "rotation": 90, "scale": 2}, {"name": "a", "parent": "root", "x": 1},
        {"name": "b", "parent": "root", "y": 1, "rotation": -90, "scale": 0.5}, {"name": "c", "parent": "a", "x": 0.5},
        {"name": "d", "parent": "b", "x": 1}, {"name": "e", "x": 5, "y": 5}, {"name": "f", "parent": "e", "x": 1}],
        "animations": [{"name": "turn", "duration": 1, "bones": {"root": {"rotate": [[0, 0], [1, 90]]}}}]})");
    Skeleton skeleton(data);
    AnimationState state(data);
    struct Case {
        const char* bone;
        Vector2 setup, turned;  // world positions: setup pose; root turned a further 90 degrees
    };
    const Case cases[] = {{"root", {1, 0}, {1, 0}},  {"a", {1, 2}, {-1, 0}}, {"b", {-1, 0}, {1, -2}}, {"c", {1, 3}, {-2, 0}},
                          {"d", {0, 0}, {1, -1}},    {"e", {5, 5}, {5, 5}},  {"f", {6, 5}, {6, 5}}};
    // Takes a pointer to the member to compare with, so one loop serves both columns of the table.
    const auto expectAt = [&](Vector2 Case::*pose, const char* when) {
        for (const Case& c : cases) {
            const Bone* bone = skeleton.FindBone(c.bone);
            EXPECT_NEAR(bone->worldX, (c.*pose).x, 1e-5f) << c.bone << " " << when;
            EXPECT_NEAR(bone->worldY, (c.*pose).y, 1e-5f) << c.bone << " " << when;
        }
    };
    expectAt(&Case::setup, "in the setup pose");
    state.SetAnimation(0, "turn", false);
    // Update only advances the track; the bones move when the state is applied to the skeleton. At
    // 1.0 s the last key holds, which turns the root to 180 degrees.
    state.Update(1.0f);
    skeleton.Apply(state);
    expectAt(&Case::turned, "turned");
    // The rotations add up along the parents: 180 for the turned root and -90 for b leave 90 for
    // d.
    EXPECT_NEAR(skeleton.FindBone("d")->worldRotation, 90.0f, 1e-4f);
    skeleton.SetToSetupPose();
    expectAt(&Case::setup, "back in the setup pose");
}

}  // namespace
}  // namespace platform::testing
