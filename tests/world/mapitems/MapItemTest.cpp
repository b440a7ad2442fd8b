/*
 * Builds map items through the factory, and walkers on paths, then runs the clock to see what each
 * does and when its completion is called. Items are made under a shared parent, given a look with
 * LoadRes and animated with PlayAnimation. When the completion comes depends on the kind: at once,
 * after a fixed time, or not at all. The walkers take paths from a selector that pools the
 * generated ones, so those tests also follow each path back to the pool. Looks may arrive some
 * frames after LoadRes, which is why several tests step before they touch a mesh.
 */
#include "world/mapitems/MapItem.h"

#include "platform/anim/ParticleSystem.h"

#include "world/TownTestSupport.h"
#include "world/mapitems/MapItemFactory.h"
#include "world/mapitems/PathActor.h"
#include "world/mapitems/PathSelector.h"

namespace {

// The names are matched to the struct's members by position, so their order matters.
const MainTownTemplates kTemplates{"town_mist", "town_map_item", "town_map_box", "town_map_gas", "town_map_skeleton"};

class MapItemTest : public TownTest {
protected:
    MapItemTest() { items = platform::GameObject::Create("items"); }
    // Gives the base type, or null when nothing could be built; tests that cast the result rely on
    // the type number they passed.
    MapItemBase* Create(int id, int type) { return MapItemFactory::Create(id, type, kTemplates, items); }

    platform::GameObject* items = nullptr;
};

TEST_F(MapItemTest, TheFactoryBuildsTheKindOfEachTypeAndKeepsTheRequestedType) {
    struct Case {
        int type;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*isKind)(MapItemBase*);
    };
    const Case cases[] = {
        {0, [](MapItemBase* i) { return dynamic_cast<MapItem*>(i) != nullptr; }},
        {3, [](MapItemBase* i) { return dynamic_cast<MapItem*>(i) != nullptr; }},
        {4, [](MapItemBase* i) { return dynamic_cast<MapBox*>(i) != nullptr; }},
        {5, [](MapItemBase* i) { return dynamic_cast<MapDummy*>(i) != nullptr; }},
        {6, [](MapItemBase* i) { return dynamic_cast<MapGas*>(i) != nullptr; }},
        {7, [](MapItemBase* i) { return dynamic_cast<MapSkeleton*>(i) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The id is offset by 40, so an id mixed up with a type would show: type 4 gets id 44.
        MapItemBase* item = Create(40 + c.type, c.type);
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_TRUE(c.isKind(item)) << c.type;
        // Types 0 and 3 share one class, so the item must store the type it was asked for; it
        // cannot be told from the class.
        EXPECT_EQ(static_cast<int>(item->ItemType()), c.type);
        EXPECT_EQ(item->MapItemId(), 40 + c.type);
    }
    // 8 and -1 lie just outside the range 0 to 7.
    EXPECT_EQ(Create(1, 8), nullptr);
    EXPECT_EQ(Create(1, -1), nullptr);
    EXPECT_TRUE(Logged("unknown map item type 8"));
}

TEST_F(MapItemTest, AMissingTemplateBuildsNothingAndSaysWhich) {
    // Works on a copy with only the box template changed, and type 4 is the type that needs it.
    MainTownTemplates missing = kTemplates;
    missing.templateMapBox = "no_such_box";
    EXPECT_EQ(MapItemFactory::Create(1, 4, missing, items), nullptr);
    EXPECT_TRUE(Logged("no_such_box"));
}

TEST_F(MapItemTest, AnEmptyAnimationNameCompletesAtOnceForEveryKind) {
    // One type for each kind, with no LoadRes before it and no frame after it: the completion must
    // run inside PlayAnimation, even for an item that has no look yet.
    for (int type : {0, 4, 5, 6, 7}) {
        int done = 0;
        Create(type, type)->PlayAnimation("", [&] { ++done; });
        EXPECT_EQ(done, 1) << type;
    }
}

TEST_F(MapItemTest, APlainItemAppearsThenBreathesBeforeItsCompletion) {
    auto* item = static_cast<MapItem*>(Create(1, 0));
    item->LoadRes("town_flower", false);
    ASSERT_NE(item->Box(), nullptr);
    // Staying empty also shows that the completion has not run yet. It must come between 0.4 and
    // 0.7 seconds, when the animator has already moved on to "breath".
    std::string stateAtCompletion;
    auto* animator = item->GetComponent<platform::Animator>();
    item->PlayAnimation("appear", [&] { stateAtCompletion = animator->currentStateName(); });
    Seconds(0.4f);
    EXPECT_TRUE(stateAtCompletion.empty());
    Seconds(0.3f);
    EXPECT_EQ(stateAtCompletion, "breath");
}

// Without an animator nothing plays; the completion used to be lost, leaving its caller waiting.
TEST_F(MapItemTest, AnItemWithoutAnAnimatorStillCompletes) {
    auto* item = static_cast<MapItem*>(Create(1, 1));
    platform::Object::Destroy(item->GetComponent<platform::Animator>());
    // The frame lets the removal take effect before OnInit runs again, this time on an item
    // without an animator.
    Step();
    item->OnInit();
    int done = 0;
    item->PlayAnimation("appear", [&] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(MapItemTest, AnItemMovedAfterItsBoxWasAttachedStillHitTestsAtItsOldPlace) {
    CameraController* camera = MakeCamera();
    MapItemBase* item = Create(1, 3);
    item->LoadRes("town_coin", false);
    const platform::Vector2 centre{kWidth / 2.0f, kHeight / 2.0f};
    EXPECT_TRUE(item->IsInteractWithPoint(centre, camera->camera()));
    item->SetPosition({5.0f, 0.0f, 0.0f});
    // The hit test goes by where the box was attached, not by the item's present position, so the
    // old place still answers and the box's top centre stays at x = 0.
    EXPECT_TRUE(item->IsInteractWithPoint(centre, camera->camera()));
    EXPECT_FLOAT_EQ(item->GetBoxTopCenterPosition().x, 0.0f);
    EXPECT_GT(item->Height(), 1.0f);
}

TEST_F(MapItemTest, ABoxAskedToDisappearBeforeItsLookArrivesOpensThenCompletesOnOver) {
    auto* box = static_cast<MapBox*>(Create(1, 4));
    box->LoadRes("ignored", false);
    int done = 0;
    // The request comes before there is a mesh to play it on, so the box has to keep both the name
    // and the completion until the look arrives.
    box->PlayAnimation("disappear", [&] { ++done; });
    EXPECT_TRUE(box->loading());
    Step(2);
    ASSERT_NE(box->mesh(), nullptr);
    EXPECT_EQ(box->mesh()->state().GetCurrent(0)->animationName(), "open");
    // "disappear" is played as two animations. After 0.7 seconds "open" has given way to "over",
    // but the completion waits and comes within the next half second.
    Seconds(0.7f);
    EXPECT_EQ(box->mesh()->state().GetCurrent(0)->animationName(), "over");
    EXPECT_EQ(done, 0);
    Seconds(0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(MapItemTest, ABoxAppearanceNeverCompletesItsCallback) {
    auto* box = static_cast<MapBox*>(Create(1, 4));
    box->LoadRes("", false);
    Step(2);
    int done = 0;
    box->PlayAnimation("appear", [&] { ++done; });
    // Two seconds is longer than the opening in the test above. Callers must not wait for a box to
    // finish appearing, though an empty name does complete at once.
    Seconds(2.0f);
    EXPECT_EQ(done, 0);
}

TEST_F(MapItemTest, ASecondSkeletonAnimationCompletesTheFirstAtOnce) {
    auto* figure = static_cast<MapSkeleton*>(Create(1, 7));
    figure->LoadRes("town_figure", true);
    Step(2);
    ASSERT_NE(figure->mesh(), nullptr);
    EXPECT_LT(figure->mesh()->gameObject()->transform().localScale().x, 0.0f);  // flipped
    int first = 0, second = 0;
    figure->PlayAnimation("wave", [&] { ++first; });
    // No time passes between the two calls, so the first completion runs inside the second call.
    // It must not run again when the second animation ends.
    figure->PlayAnimation("wave", [&] { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Seconds(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(MapItemTest, AnUnknownSkeletonAnimationWarnsAndStillCompletes) {
    auto* figure = static_cast<MapSkeleton*>(Create(1, 7));
    figure->LoadRes("town_figure", false);
    Step(2);
    int done = 0;
    figure->PlayAnimation("dance", [&] { ++done; });
    // The completion runs within the call, so a wrong name cannot leave a caller waiting.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Logged("map skeleton animation ex: "));
}

TEST_F(MapItemTest, AGasCloudAppearsInFourSecondsAndDissolvesInFive) {
    auto* gas = static_cast<MapGas*>(Create(1, 6));
    ASSERT_NE(gas->effect(), nullptr);
    int appeared = 0, gone = 0;
    gas->PlayAnimation("appear", [&] { ++appeared; });
    // The times are checked 0.1 seconds on either side: not yet at 3.9, done at 4.1, and likewise
    // 4.9 and 5.1 for the dissolve.
    Seconds(3.9f);
    EXPECT_EQ(appeared, 0);
    Seconds(0.2f);
    EXPECT_EQ(appeared, 1);
    gas->PlayAnimation("disappear", [&] { ++gone; });
    // The rate drops to 0 as soon as the dissolve begins: no new particles are emitted while the
    // completion is still five seconds away.
    EXPECT_FLOAT_EQ(gas->effect()->GetComponentInChildren<platform::ParticleSystem>(true)->emission().rateOverTime, 0.0f);
    Seconds(4.9f);
    EXPECT_EQ(gone, 0);
    Seconds(0.2f);
    EXPECT_EQ(gone, 1);
}

TEST_F(MapItemTest, OnlyAnItemWithABoxIsClickable) {
    MapItemBase* dummy = Create(1, 5);
    // A dummy has no box to switch on, so the call leaves it disabled, and its height falls back
    // to 1.
    dummy->SetClickable(true);
    EXPECT_FALSE(dummy->IsEnable());
    EXPECT_FLOAT_EQ(dummy->Height(), 1.0f);
    MapItemBase* coin = Create(2, 3);
    coin->LoadRes("town_coin", false);
    EXPECT_FALSE(coin->Box()->enabled());  // off until the item is made clickable
    coin->SetClickable(true);
    EXPECT_TRUE(coin->Box()->enabled());
}

// A cached sprite is put on at once with its box; a name that no atlas lists loads nothing: the
// item keeps its sprite and gets no box, and the flip is set all the same. A listed sprite
// that is not cached waits for its atlas (here no resources can load it: nothing arrives).
TEST_F(MapItemTest, OnlyAListedSpriteIsPutOnAndTheFlipIsSetAtOnce) {
    auto* flower = static_cast<MapItem*>(Create(1, 0));
    flower->LoadRes("town_flower", false);
    ASSERT_NE(flower->sprite()->sprite(), nullptr);
    EXPECT_EQ(flower->sprite()->sprite()->name(), "town_flower");
    EXPECT_NE(flower->Box(), nullptr);

    auto* stray = static_cast<MapItem*>(Create(2, 0));
    const auto before = stray->sprite()->sprite();
    stray->LoadRes("no_such_sprite", true);
    // Gives a late load three frames to arrive, so that an unchanged sprite means something.
    Step(3);
    EXPECT_EQ(stray->sprite()->sprite(), before);
    EXPECT_EQ(stray->Box(), nullptr);
    EXPECT_TRUE(stray->sprite()->flipX());
    EXPECT_TRUE(Logged("no atlas lists the sprite no_such_sprite"));

    // Drops the sprite from the cache, so LoadRes has to go through the atlas that lists it.
    SpriteMgr::Instance().RemoveCachedSprites("town_lamp");
    auto* lamp = static_cast<MapItem*>(Create(3, 1));
    lamp->LoadRes("town_lamp", false);
    Step(3);
    EXPECT_EQ(lamp->Box(), nullptr);
    EXPECT_TRUE(Logged("no resources to load the atlas town"));
}

class PathActorTest : public TownTest {
protected:
    PathActorTest() {
        // Only p0 is listed as a preset, so index 0 is the one valid index. It runs from (0, 0) to
        // (3, 4), a length of 5.
        nlohmann::json scene = nlohmann::json::parse(R"({"name": "paths", "components": [{"type": "PathSelector", "fields": {"presetPaths": ["p0"]}}],
            "children": [{"name": "p0", "components": [{"type": "PathCreator", "fields": {"points": [[0, 0], [3, 4]]}}]},
                         {"name": "p1", "components": [{"type": "PathCreator", "fields": {"points": [[1, 1], [1, 1]]}}]}]})");
        selector = engine.scenes().Instantiate(scene)->GetComponent<PathSelector>();
        actor = platform::GameObject::Create("walker")->AddComponent<PathActor>();
        actor->SetPathSelector(selector);
    }
    PathSelector* selector = nullptr;
    PathActor* actor = nullptr;
};

TEST_F(PathActorTest, AWalkBetweenTwoPointsIsStraightAndEndsOnTime) {
    int done = 0;
    // 10 units at speed 5 take 2 seconds: halfway at 1.0, still walking at 1.9, done at 2.05.
    actor->WalkByPoints(0.0f, 0.0f, 10.0f, 0.0f, 5.0f, [&] { ++done; });
    Seconds(1.0f);
    EXPECT_NEAR(actor->transform().position().x, 5.0f, 0.1f);
    EXPECT_NEAR(actor->transform().position().y, 0.0f, 1e-4f);
    Seconds(0.9f);
    EXPECT_EQ(done, 0);
    Seconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(actor->walking());
    EXPECT_EQ(selector->cachedCount(), 1u);  // its generated path went back to the pool
}

TEST_F(PathActorTest, ANewWalkReplacesTheRunningOneWhoseCompletionNeverRuns) {
    int first = 0, second = 0;
    actor->WalkByPoints(0.0f, 0.0f, 10.0f, 0.0f, 5.0f, [&] { ++first; });
    Seconds(1.0f);
    actor->WalkByPoints(0.0f, 0.0f, 0.0f, 5.0f, 5.0f, [&] { ++second; });
    // The second walk needs 5 / 5 = 1 second. Waiting 2 also covers the second that the first walk
    // had left, so its completion would have shown by now.
    Seconds(2.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// A path without length used to leave the walk hanging with its completion never called.
TEST_F(PathActorTest, AWalkOnAPathWithoutLengthEndsAtOnce) {
    int done = 0;
    actor->WalkByPoints(2.0f, 2.0f, 2.0f, 2.0f, 5.0f, [&] { ++done; });
    // One frame is enough: with a length of 0 there is no distance to wait for.
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(actor->walking());
}

TEST_F(PathActorTest, APresetPathIsWalkedAndAMissingIndexIsReported) {
    EXPECT_EQ(actor->GetPathEndPoint(0), (platform::Vector2{3.0f, 4.0f}));
    // A missing index gives the zero vector, so callers cannot tell it from a path that ends at
    // the origin.
    EXPECT_EQ(actor->GetPathEndPoint(5), (platform::Vector2{}));
    int done = 0;
    actor->WalkByPath(0, 10.0f, [&] { ++done; });
    // The path's 5 units at speed 10 take 0.5 seconds.
    Seconds(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(selector->cachedCount(), 0u);  // a preset path stays out of the pool
    actor->WalkByPath(3, 10.0f, [&] { ++done; });
    EXPECT_TRUE(Logged("Can not found preset path index: 3"));
    EXPECT_FALSE(actor->walking());
}

// Releasing a path twice used to be caught only when it was the last one pooled; a path pooled
// twice would then be handed to two walkers at once.
TEST_F(PathActorTest, APathReleasedTwiceIsPooledOnce) {
    platform::PathCreator* a = selector->GeneratePath({0, 0, 0}, {1, 0, 0});
    platform::PathCreator* b = selector->GeneratePath({0, 0, 0}, {2, 0, 0});
    EXPECT_TRUE(selector->Recycle(a));
    EXPECT_TRUE(selector->Recycle(b));
    // By now b was pooled last, so this release is caught only if the whole pool is searched.
    EXPECT_FALSE(selector->Recycle(a));
    EXPECT_TRUE(Logged(PathSelector::kReleasedTwiceError));
    EXPECT_EQ(selector->cachedCount(), 2u);
    // Takes both pooled paths out; they must be two different objects, so no two walkers share
    // one.
    EXPECT_NE(selector->Get(), selector->Get());
}

}  // namespace
