// The score rules: chains with their cascade count and specials, elements with the multiplier of
// their hit, single pieces, special-with-special swaps and leftover steps.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemIceCake.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/ScoreControl.h"

namespace MatchThree::test {
namespace {

// Calls the scoring methods of CommonScoreControl one by one on a fresh pool and checks the points
// they add. Chains, elements, single pieces, special swaps and leftover steps each have their own
// method, but all of them add to the pool's CurrentScore and post popup records to its
// scoreRecordList. Pieces are built by hand and never placed on a board, as the methods take what
// they score as arguments. Most tables use a new fixture per case, since the total keeps growing
// over calls.
std::shared_ptr<Pieces> piecesAt(int32_t column, int32_t row, PiecesType type = PiecesType_A,
                                 PiecesEffectType effect = PiecesEffect_None) {
    auto pieces = std::make_shared<Pieces>();
    pieces->PiecesType = type;
    pieces->changePiecesEffect(effect);
    pieces->Column = column;
    pieces->Row = row;
    return pieces;
}

// The pool comes first because the score control is constructed from it, and members are built in
// the order of declaration.
struct ScoreFixture {
    std::shared_ptr<MatchDataPool> pool = std::make_shared<MatchDataPool>();
    CommonScoreControl score{pool};
    int32_t total() const { return pool->CurrentScore; }
};

TEST(CommonScoreControl, ChainScoreFollowsSizeCascadeAndSpecials) {
    struct Case {
        const char* name;
        int32_t pieces;
        int32_t cascade;
        PiecesEffectType newSpecial;
        PiecesEffectType carried;
        int32_t expected;
    };
    // Only plain pieces earn 10 each times the cascade count; the bonuses for a new or carried
    // special are added unmultiplied. For five pieces with a bomb making a colour bomb, the new
    // special gives 60, the bomb 250 and the three others 30. In the second chain only the last
    // part doubles, for 60 + 250 + 60 = 370.
    const Case cases[] = {
        {"three plain", 3, 1, PiecesEffect_None, PiecesEffect_None, 30},
        {"three plain, second chain", 3, 2, PiecesEffect_None, PiecesEffect_None, 60},
        {"four making a line", 4, 1, PiecesEffect_Vertical, PiecesEffect_None, 20 + 30},
        {"four making a line, third chain", 4, 3, PiecesEffect_Vertical, PiecesEffect_None, 20 + 90},
        {"five with a bomb, making a colour bomb", 5, 1, PiecesEffect_Color, PiecesEffect_Bomb, 60 + 250 + 30},
        {"five with a bomb, second chain", 5, 2, PiecesEffect_Color, PiecesEffect_Bomb, 60 + 250 + 60},
        {"square making a fish", 4, 1, PiecesEffect_Fish, PiecesEffect_None, 20 + 30},
        {"t making a bomb, a chameleon in it", 5, 1, PiecesEffect_Bomb, PiecesEffect_Chameleon, 30 + 100 + 30},
    };
    for (const auto& c : cases) {
        ScoreFixture f;
        auto chain = std::make_shared<MatchChain>();
        for (int32_t i = 0; i < c.pieces; ++i) chain->addPieces(piecesAt(i, 2));
        if (c.newSpecial != PiecesEffect_None) {
            // The new special takes index 1 and the carried one index 0, so they are different
            // pieces and neither counts among the plain ones.
            chain->CombineEffectPieces = chain->getPiecesList()[1];
            chain->CombineEffectPieces->changePiecesEffect(c.newSpecial);
        }
        if (c.carried != PiecesEffect_None) chain->getPiecesList()[0]->changePiecesEffect(c.carried);
        f.score.normalMatchGetScore(c.cascade, *chain, {});
        EXPECT_EQ(f.total(), c.expected) << c.name;
        // A chain posts one record for its whole score, not one per piece.
        ASSERT_EQ(f.pool->scoreRecordList.size(), 1u) << c.name;
        EXPECT_EQ(f.pool->scoreRecordList[0].order, ScoreOrder_Middle) << c.name;
    }
}

TEST(CommonScoreControl, IceUnderAChainAddsItsScoreToTheSize) {
    ScoreFixture f;
    auto chain = std::make_shared<MatchChain>();
    for (int32_t i = 0; i < 3; ++i) chain->addPieces(piecesAt(i, 4));
    // The lamp is there to be ignored: only the ice adds to the 30 points of the three pieces, and
    // the cascade count of 2 multiplies both parts.
    std::vector<std::shared_ptr<ItemBase>> items{std::make_shared<ItemIceCake>(1), std::make_shared<ItemLamp>(1)};
    const int32_t ice = items[0]->MatchBaseScore;
    f.score.normalMatchGetScore(2, *chain, items);
    EXPECT_EQ(f.total(), 2 * (30 + ice));
    // The popup stands on the highest, then leftmost piece.
    EXPECT_EQ(f.pool->scoreRecordList[0].column, 0);
    EXPECT_EQ(f.pool->scoreRecordList[0].row, 4);
}

TEST(CommonScoreControl, HitMultiplierByTypeWaySwapAndProp) {
    struct Case {
        MatchTypeEnum type;
        MatchWayEnum way;
        EffectSwapEnum swap;
        float expected;
    };
    // In ordinary hits the match type alone sets the multiplier. A cross prop lowers a bomb hit
    // from 2.0 to 1.0. In a special swap the type and the pair count together: line with line
    // gives 3.0 for a horizontal hit but 1.0 for the swap-effect type, and a pair without a bonus
    // for that type stays at 1.0.
    const Case cases[] = {
        {MatchType_Normal, MatchWay_Normal, EffectSwap_None, 1.0f},
        {MatchType_Horizontal, MatchWay_Normal, EffectSwap_None, 1.5f},
        {MatchType_FishRound, MatchWay_Normal, EffectSwap_None, 1.5f},
        {MatchType_Bomb, MatchWay_Normal, EffectSwap_None, 2.0f},
        {MatchType_Color, MatchWay_Normal, EffectSwap_None, 2.5f},
        {MatchType_BombWithBomb, MatchWay_Normal, EffectSwap_None, 4.0f},
        {MatchType_ColorWithColor, MatchWay_Normal, EffectSwap_None, 5.0f},
        {MatchType_Bomb, MatchWay_CrossProp, EffectSwap_None, 1.0f},
        {MatchType_SwapEffect, MatchWay_SwapEffect, EffectSwap_BombWithBomb, 2.5f},
        {MatchType_SwapEffect, MatchWay_SwapEffect, EffectSwap_ColorWithFish, 1.0f},
        {MatchType_SwapEffect, MatchWay_SwapEffect, EffectSwap_LineWithLine, 1.0f},
        {MatchType_Horizontal, MatchWay_SwapEffect, EffectSwap_LineWithLine, 3.0f},
        {MatchType_Bomb, MatchWay_SwapEffect, EffectSwap_BombWithLine, 3.5f},
        {MatchType_Bomb, MatchWay_SwapEffect, EffectSwap_FishWithBomb, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CommonScoreControl::getBonusOfMatchTyep(MatchInfoDef(c.type, c.way, c.swap)), c.expected)
            << c.type << " " << c.way << " " << c.swap;
}

TEST(CommonScoreControl, ElementScoreUsesMultiplierLevelsAndLayer) {
    ScoreFixture f;
    // Level 0 means the ice is gone after the hit. The score is the bomb multiplier of 2.0 times
    // the base score times the 2 levels passed as the last argument, so four times the base.
    auto ice = std::make_shared<ItemIceCake>(0);
    f.score.itemMatchGetScore(MatchInfoDef(MatchType_Bomb), ice, 2, 3, 2);
    EXPECT_EQ(f.total(), static_cast<int32_t>(2.0f * static_cast<float>(ice->MatchBaseScore) * 2.0f));
    // Ice posts its popup in the bottom order, while chains use the middle one.
    EXPECT_EQ(f.pool->scoreRecordList.back().order, ScoreOrder_Bottom);

    ScoreFixture egg;
    auto itemEgg = std::make_shared<ItemEgg>(0, 0, 1);
    // A colour hit would multiply by 2.5; the egg ignores that and gives its plain base score.
    egg.score.itemMatchGetScore(MatchInfoDef(MatchType_Color), itemEgg, 0, 0, 1);
    EXPECT_EQ(egg.total(), itemEgg->MatchBaseScore) << "eggs always score with multiplier 1";

    ScoreFixture lamp;
    // The lamp is still at level 1 after the hit, so neither points nor a popup record result.
    lamp.score.itemMatchGetScore(MatchInfoDef(MatchType_Normal), std::make_shared<ItemLamp>(1), 0, 0, 1);
    EXPECT_EQ(lamp.total(), 0) << "a lamp still standing scores nothing";
    EXPECT_TRUE(lamp.pool->scoreRecordList.empty());
}

TEST(CommonScoreControl, SinglePiecesScoreByKindAndSpecial) {
    struct Case {
        const char* name;
        PiecesType type;
        PiecesEffectType effect;
        MatchInfoDef info;
        int32_t expected;
    };
    // The same plain piece gives 20 in a blast but 0 in an ordinary chain, whose pieces are scored
    // by normalMatchGetScore. Likewise a piece hit by a special swap gives 0 here, while
    // swapEffectGetScore pays for the pair.
    const Case cases[] = {
        {"plain piece in a bomb blast", PiecesType_A, PiecesEffect_None, MatchInfoDef(MatchType_Bomb), 20},
        {"plain piece in an ordinary chain", PiecesType_A, PiecesEffect_None, MatchInfoDef(MatchType_Normal), 0},
        {"vertical special on its own", PiecesType_A, PiecesEffect_Vertical, MatchInfoDef(MatchType_Color), 200},
        {"bomb special", PiecesType_A, PiecesEffect_Bomb, MatchInfoDef(MatchType_Horizontal), 250},
        {"colour bomb", PiecesType_A, PiecesEffect_Color, MatchInfoDef(MatchType_Bomb), 300},
        {"liquorice hit by a line", PiecesType_Liquorice, PiecesEffect_None, MatchInfoDef(MatchType_Horizontal), 150},
        {"collectable", PiecesType_CollectA, PiecesEffect_None, MatchInfoDef(MatchType_Bomb), 10000},
        {"chameleon hit by a colour bomb", PiecesType_B, PiecesEffect_Chameleon, MatchInfoDef(MatchType_Color), 250},
        {"fish special", PiecesType_A, PiecesEffect_Fish, MatchInfoDef(MatchType_Bomb), 0},
        {"any piece of a special swap", PiecesType_A, PiecesEffect_Bomb,
         MatchInfoDef(MatchType_Bomb, MatchWay_SwapEffect, EffectSwap_BombWithBomb), 0},
    };
    for (const auto& c : cases) {
        ScoreFixture f;
        f.score.singlePiecesMatchGetScore(c.info, piecesAt(1, 1, c.type, c.effect));
        EXPECT_EQ(f.total(), c.expected) << c.name;
        // A result of zero posts no record, so no empty popup is queued.
        EXPECT_EQ(f.pool->scoreRecordList.size(), c.expected > 0 ? 1u : 0u) << c.name;
    }
}

TEST(CommonScoreControl, SwapScoreAndItsPopupCell) {
    struct Case {
        EffectSwapEnum swap;
        CoordinateInt a;
        CoordinateInt b;
        int32_t expected;
        CoordinateInt at;
    };
    // The popup takes the higher of the two cells, or the left one when they share a row,
    // whichever piece was passed first. With (3, 3) and (2, 3) it stands on the second cell, with
    // (3, 3) and (3, 4) again on the second, and with (3, 3) and (3, 2) on the first.
    const Case cases[] = {
        {EffectSwap_LineWithLine, {3, 3}, {4, 3}, 500, {3, 3}},
        {EffectSwap_BombWithLine, {3, 3}, {2, 3}, 1000, {2, 3}},
        {EffectSwap_BombWithBomb, {3, 3}, {3, 4}, 1500, {3, 4}},
        {EffectSwap_ColorWithNormal, {3, 3}, {3, 2}, 300, {3, 3}},
        {EffectSwap_ColorWithFish, {3, 3}, {4, 3}, 2000, {3, 3}},
        {EffectSwap_ColorWithBomb, {3, 3}, {4, 3}, 2500, {3, 3}},
        {EffectSwap_ColorWithColor, {3, 3}, {4, 3}, 5000, {3, 3}},
        {EffectSwap_None, {3, 3}, {4, 3}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        ScoreFixture f;
        f.score.swapEffectGetScore(c.swap, piecesAt(c.a.column, c.a.row), piecesAt(c.b.column, c.b.row));
        EXPECT_EQ(f.total(), c.expected) << c.swap;
        // A swap without an effect has no popup to look at, so the {0, 0} in its case is not read.
        if (c.expected == 0) continue;
        EXPECT_EQ(f.pool->scoreRecordList[0].column, c.at.column) << c.swap;
        EXPECT_EQ(f.pool->scoreRecordList[0].row, c.at.row) << c.swap;
    }
}

TEST(CommonScoreControl, LeftoverStepScores2500) {
    ScoreFixture f;
    // Both calls share one fixture to show that the steps add up, 2500 + 2500, while each keeps a
    // record of its own.
    f.score.clearStepGetScore(4, 5);
    f.score.clearStepGetScore(1, 1);
    EXPECT_EQ(f.total(), 5000);
    EXPECT_EQ(f.pool->scoreRecordList.size(), 2u);
}

}  // namespace
}  // namespace MatchThree::test
