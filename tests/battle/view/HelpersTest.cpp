/*
 * Checks the battle view's helpers: sprite and mission lookup for pieces, the board shake, sorting
 * orders on renderers, and the playing of a skeleton animation with callbacks. The lookups are
 * plain static calls, while the other tests run on a scene fixture. There a test starts an effect,
 * moves time on with Step, then reads transforms, listener lists or the logged error lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/effects/ChessBoardShake.h"
#include "engine/foundation/MatchDefine.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;

TEST(BattleCommonTest, PieceSpriteNamesJoinTheColourAndTheEffect) {
    // Columns are type, effect, level and expected name. A level above zero ends up as a suffix,
    // so Walnut at 3 gives "qizi_walnut3". Shell without an effect has no sprite name, and the
    // Color effect gives "qizi_clear" even with no piece type.
    const std::tuple<PiecesType, PiecesEffectType, int32_t, const char*> cases[] = {
        {PiecesType_None, PiecesEffect_None, 0, ""},
        {PiecesType_Shell, PiecesEffect_None, 0, ""},
        {PiecesType_Walnut, PiecesEffect_None, 3, "qizi_walnut3"},
        {PiecesType_Liquorice, PiecesEffect_None, 2, "qizi_bobantang2"},
        {PiecesType_None, PiecesEffect_Color, 0, "qizi_clear"},
        {PiecesType_A, PiecesEffect_Fish, 0, "qizi_redqizi_fish"},
        {PiecesType_A, PiecesEffect_Chameleon, 0, "qizi_red_bottle"},
        {PiecesType_A, PiecesEffect_Gift, 0, "qizi_red_giftbox"},
        {PiecesType_D, PiecesEffect_None, 0, "qizi_blue"},
    };
    for (const auto& [type, effect, level, name] : cases)
        EXPECT_EQ(BattleCommon::GetPiecesSpriteName(type, effect, level), name) << type << "/" << effect;
    EXPECT_EQ(BattleCommon::GetPiecesMissionType(PiecesType_CollectA), Mission_None);
    EXPECT_EQ(BattleCommon::GetPiecesMissionType(PiecesType_F), Mission_ColorF);
}

class BattleSceneTest : public battletest::BattleFixture {
protected:
    // Needs a current scene, since the pointer is dereferenced unchecked.
    platform::GameObject& Board() { return *GameScene::Current()->gameObject(); }
    ChessBoardShake& Shaker() { return *Board().GetComponent<ChessBoardShake>(); }
};

TEST_F(BattleSceneTest, AShakeMovesTheBoardEverySecondFrameAndEndsAtItsOrigin) {
    Board().transform().SetPosition({1.0f, 2.0f, 0.0f});
    Step();  // the shake takes its origin when it starts
    Shaker().StartShake(1.0f);
    int frames = 0;
    float widest = 0.0f;
    // The cap of 200 frames keeps a shake that never settles from hanging the run; the IsShaking
    // check after the loop then fails instead.
    while (Shaker().IsShaking() && frames < 200) {
        Step();
        ++frames;
        const auto p = Board().transform().position();
        // Tracks the largest offset on either axis, measured from the position set above, not from
        // zero.
        widest = std::max({widest, std::fabs(p.x - 1.0f), std::fabs(p.y - 2.0f)});
    }
    EXPECT_FALSE(Shaker().IsShaking());
    // Accepts 72 to 76 frames.
    EXPECT_NEAR(frames, 74, 2);
    // The bound is half the starting amplitude of 1.0, to either side.
    EXPECT_LE(widest, 0.5f);
    EXPECT_EQ(Board().transform().position(), (platform::Vector3{1.0f, 2.0f, 0.0f}));
}

TEST_F(BattleSceneTest, APieceShakeKeepsTheLargerAmplitudeAndPushesIntoItsQuadrant) {
    Step();
    Shaker().StartShake(0.4f);
    // No Step follows, so the amplitude and position read below are the direct result of the two
    // start calls.
    Shaker().StartPieceShake(MatchDefine::CoorDirection_TopRight, 0.23f);
    // The running 0.4 wins over the new 0.23 and has been divided by 1.07 once, giving about
    // 0.374.
    EXPECT_NEAR(Shaker().Amplitude(), 0.4f / 1.07f, 1e-6f);
    const auto p = Board().transform().position();
    // Top right means that neither axis may go negative. The upper bound of 0.2 is half of the
    // kept 0.4, and the board is expected to rest at zero.
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 0.2f);
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 0.2f);
}

TEST_F(BattleSceneTest, ParticleOrdersSkipDisabledRenderersAndMissingRenderersAreLogged) {
    auto* root = platform::GameObject::Create("effect");
    auto* own = root->AddComponent<platform::SpriteRenderer>();
    auto* child = platform::GameObject::Create("child", root);
    auto* off = child->AddComponent<platform::SpriteRenderer>();
    // Any value other than -81 would do: it shows whether the call below wrote to the disabled
    // renderer.
    off->SetSortingOrder(5);
    off->SetEnabled(false);
    BattleUtils::SetParticleSortingOrder(root, -81);
    EXPECT_EQ(own->sortingOrder(), -81);
    EXPECT_EQ(off->sortingOrder(), 5);

    auto* bare = platform::GameObject::Create("bare");
    BattleUtils::SetSpriteSortingOrder(bare, BattleOrderInLayer::Pieces);
    // Fatal, because the next line indexes the first entry. A count of one also shows that setting
    // the particle order logged nothing.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("bare"), std::string::npos);
}

TEST_F(BattleSceneTest, ASkeletonAnimationReportsItsOwnFirstCompletionOnceAndLetsGoOfItsListeners) {
    platform::GameObject* mascot = engine_.scenes().Instantiate(nlohmann::json::parse(R"({"name": "mascot", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeleton": {"animations": [
            {"name": "idle", "duration": 0.25}, {"name": "cheer", "duration": 0.5, "events": [{"time": 0.1, "name": "clap"}]}]}}}]})"));
    auto* skeleton = mascot->GetComponent<platform::SkeletonAnimation>();
    skeleton->state().SetAnimation(0, "idle", true);
    // The component may have listeners of its own, so later checks compare with this count and not
    // with zero.
    const std::size_t listening = skeleton->state().Complete.size();
    // Both callbacks append here, which makes the order of event and completion part of the check.
    std::vector<std::string> heard;
    // Appended to a looping idle: starts when the current lap ends, reports its own first lap only.
    BattleUtils::PlaySkeletonAnimation(
        skeleton, "cheer", true, true, [&](platform::TrackEntry&, const platform::TimedEvent& e) { heard.push_back(e.name); },
        [&](platform::TrackEntry* entry) { heard.push_back(entry ? "done " + entry->animationName() : "done none"); });
    // At 1/60 s a frame this is about 0.17 s, still inside the first idle lap of 0.25 s.
    Step(10);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animationName(), "idle");
    // That makes 60 frames, or about 1 s. The second lap of cheer has then passed its own clap at
    // 0.85 s, so a single "clap" in the list shows that the event listener went with the first
    // completion.
    Step(50);  // idle ends at 0.25 s, cheer runs to 0.75 s and loops on
    EXPECT_EQ((std::vector<std::string>{"clap", "done cheer"}), heard);
    Step(60);  // further laps and their events reach nobody
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(skeleton->state().Complete.size(), listening);
    EXPECT_TRUE(skeleton->state().Event.empty());

    // Replaced before it completes: its caller hears nothing of a later play of the same animation.
    int stale = 0, fresh = 0;
    BattleUtils::PlaySkeletonAnimation(skeleton, "cheer", false, false, nullptr, [&](platform::TrackEntry*) { ++stale; });
    // Replaces the play in the same frame, before any of its 0.5 s has run.
    skeleton->state().SetAnimation(0, "idle", true);
    // Uses the same animation name on purpose: a leftover listener that matched by name alone
    // would raise stale here.
    BattleUtils::PlaySkeletonAnimation(skeleton, "cheer", false, false, nullptr, [&](platform::TrackEntry*) { ++fresh; });
    // About 0.67 s, enough for the 0.5 s cheer to complete once.
    Step(40);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(skeleton->state().Complete.size(), listening);

    // No component: logged, and the caller still goes on.
    BattleUtils::PlaySkeletonAnimation(nullptr, "cheer", false, false, nullptr,
                                       [&](platform::TrackEntry* entry) { heard.push_back(entry ? "entry" : "done none"); });
    // The last entry was "done cheer" until now, so this proves that the callback ran, with a null
    // entry and without a Step.
    EXPECT_EQ(heard.back(), "done none");
    // One line for the whole test: the earlier plays on a real component logged no error.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("cheer"), std::string::npos);
}

}  // namespace
