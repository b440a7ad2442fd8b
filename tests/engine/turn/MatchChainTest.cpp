// Chain detection, combining and the special each shape creates, on fixed boards.

#include <algorithm>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// What one resolved chain looked like when it was posted.
struct SeenChain {
    ChainType type;
    // Includes the piece that becomes the special: a row of four gives 4 here although one of them
    // stays on the board.
    std::size_t pieces;
    // PiecesEffect_None when the chain creates no special.
    PiecesEffectType created;
    int32_t bonus;
    CoordinateInt scorePos;
};

struct ShapeCase {
    const char* name;
    // Top row first, so the last string is row 0; a dot leaves its cell without a piece.
    std::vector<std::string> rows;
    // With 2 a square of four makes a chain, with 1 it does not.
    int32_t matchSquare;
    std::vector<SeenChain> chains;  // scorePos not compared when (-9, -9)
    int piecesLeft;                 // idle pieces still on the board after the chains resolved
};

// Test names carry the case; gtest prints the parameter with this.
[[maybe_unused]] void PrintTo(const ShapeCase& shape, std::ostream* os) { *os << shape.name; }

// The tests written with TEST_F on this fixture have no parameter, so they must not call GetParam.
class ChainShapeTest : public TurnTest, public ::testing::WithParamInterface<ShapeCase> {};

// Copies each chain's values while its message is being delivered, so the result shows the chain
// as it was posted and not what later steps make of it. The messages arrive during
// handleNormalMatches, so the list is complete when that call returns.
std::vector<SeenChain> resolveAndWatch(MatchControl& control, MsgRecorder& recorder) {
    std::vector<SeenChain> seen;
    recorder.onMessage = [&](MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
        if (type != Msg_NormalMatchChain) return;
        for (const auto& chain : std::static_pointer_cast<MsgPiecesNormalMatch>(msg)->normalMatchList) {
            // A chain without a special has a null pointer here, which is recorded as
            // PiecesEffect_None.
            const auto& special = chain->CombineEffectPieces;
            seen.push_back({chain->ChainType, chain->getPiecesList().size(),
                            special ? special->getEffectType() : PiecesEffect_None, chain->MatchBouns,
                            chain->getShowScorePos()});
        }
    };
    control.handleNormalMatches();
    return seen;
}

// Walks the whole board, not just the rows a case fills. Pieces that were hit may still sit in
// their cells, since no frame has run yet; their MatchState keeps them out of the count. The piece
// chosen as the special is still at rest and is counted.
int idlePieces(const MatchDataPool& pool) {
    int n = 0;
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
            const auto p = pool.getPiecesWithPos(c, r);
            n += p && p->MatchState == MatchState_None ? 1 : 0;
        }
    return n;
}

}  // namespace

TEST_P(ChainShapeTest, MakesTheChainsAndSpecialOfItsShape) {
    const ShapeCase& shape = GetParam();
    // Set before the board is built and resolved, so that each case runs under its own square
    // rule.
    MatchConfig::Cof_MatchSquare = shape.matchSquare;
    board(shape.rows);
    MsgRecorder recorder;
    const auto seen = resolveAndWatch(*control, recorder);
    // The loop below indexes both lists with the same i, so it must not start when their sizes
    // differ.
    ASSERT_EQ(seen.size(), shape.chains.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, shape.chains[i].type);
        EXPECT_EQ(seen[i].pieces, shape.chains[i].pieces);
        EXPECT_EQ(seen[i].created, shape.chains[i].created);
        // The bonus is checked against the order of the chains, 1 for the first and 2 for the
        // second; the bonus written in the table is not read.
        EXPECT_EQ(seen[i].bonus, static_cast<int32_t>(i) + 1);
        if (shape.chains[i].scorePos.column != -9) {
            EXPECT_EQ(seen[i].scorePos, shape.chains[i].scorePos);
        }
    }
    EXPECT_EQ(idlePieces(*pool), shape.piecesLeft);
}

// A position off the board that marks a score position as not compared; the test looks at its
// column alone.
const CoordinateInt anyPos{-9, -9};

// Crossing lines share a cell, so a five and a three count 5 + 3 - 1 = 7, and the H counts 3 + 3 +
// 3 - 2 = 7. What is left includes the special: the block of two by three loses 5 of 6 pieces, but
// one of those stays as the fish, leaving 2. The last case has 19 pieces and three plain chains of
// three, so 10 remain, and its score positions fix the order in which chains are found.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ChainShapeTest,
    ::testing::Values(
        ShapeCase{"LineOfThree", {"BCB", "AAA"}, 2, {{ChainType_Horizontal, 3, PiecesEffect_None, 1, {0, 0}}}, 3},
        ShapeCase{"HorizontalFourMakesVerticalLine",
                  {"AAAA"},
                  2,
                  {{ChainType_Horizontal, 4, PiecesEffect_Vertical, 1, anyPos}},
                  1},
        ShapeCase{"VerticalFourMakesHorizontalLine",
                  {"A", "A", "A", "A"},
                  2,
                  {{ChainType_Vertical, 4, PiecesEffect_Horizontal, 1, anyPos}},
                  1},
        ShapeCase{"SixInARowIsOneChainAndAColourBomb",
                  {"AAAAAA"},
                  2,
                  {{ChainType_Horizontal, 6, PiecesEffect_Color, 1, anyPos}},
                  1},
        ShapeCase{"LOfTwoThreesIsOneTAndABomb", {"A..", "A..", "AAA"}, 2, {{ChainType_T, 5, PiecesEffect_Bomb, 1, anyPos}}, 1},
        ShapeCase{"PlusOfFiveAndThreeIsTLine",
                  {"..A..", "AAAAA", "..A.."},
                  2,
                  {{ChainType_TLine, 7, PiecesEffect_Color, 1, anyPos}},
                  1},
        ShapeCase{"ThreeCrossingAVerticalFiveIsTLine",
                  {".A.", ".A.", "AAA", ".A.", ".A."},
                  2,
                  {{ChainType_TLine, 7, PiecesEffect_Color, 1, anyPos}},
                  1},
        ShapeCase{"HShapeIsOneChain",
                  {"AAA", ".A.", "AAA"},
                  2,
                  {{ChainType_T, 7, PiecesEffect_Bomb, 1, anyPos}},
                  1},
        ShapeCase{"LoneSquareMakesAFish", {"AA", "AA"}, 2, {{ChainType_Square, 4, PiecesEffect_Fish, 1, anyPos}}, 1},
        ShapeCase{"SquaresOffMakeNothing", {"AA", "AA"}, 1, {}, 4},
        ShapeCase{"TwoRowsOfThreeMakeOneSquareOfFive",
                  {"AAA", "AAA"},
                  2,
                  {{ChainType_Square, 5, PiecesEffect_Fish, 1, anyPos}},
                  2},
        ShapeCase{"SquareBesideARunOfFourIsDropped",
                  {"AA...", "AAAAB"},
                  2,
                  {{ChainType_Horizontal, 4, PiecesEffect_Vertical, 1, anyPos}},
                  4},
        ShapeCase{"TopRowFirstThenLeftColumn",
                  {"BBB.CCC", "DEFDEFD", "AAA.DFE"},
                  2,
                  {{ChainType_Horizontal, 3, PiecesEffect_None, 1, {0, 2}},
                   {ChainType_Horizontal, 3, PiecesEffect_None, 2, {4, 2}},
                   {ChainType_Horizontal, 3, PiecesEffect_None, 3, {0, 0}}},
                  10}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Complements the table case of the same block, which checks only the counts: the square takes
// four pieces and the lower right one, so the piece at (2, 1) is the one left out.
TEST_F(ChainShapeTest, TheTopRightPieceOfATwoByThreeBlockStays) {
    MatchConfig::Cof_MatchSquare = 2;
    board({"AAA", "AAA"});
    const auto topRight = at(2, 1);
    MsgRecorder recorder;
    const auto seen = resolveAndWatch(*control, recorder);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(topRight->MatchState, MatchState_None);
}

// ---------------------------------------------------------------- which piece becomes the special

class SpecialPlacementTest : public TurnTest {};

TEST_F(SpecialPlacementTest, SwappedPieceThenLandedPieceThenABoardStreamDraw) {
    struct Case {
        int swapped;
        int landed;
        int expected;  // column of the special; -1: chosen by a draw
    };
    // The first case sets both flags on different pieces, and the swapped one wins. The second has
    // only a landed piece, and the third has neither, so a draw must decide.
    for (const Case c : {Case{2, 1, 2}, Case{-1, 1, 1}, Case{-1, -1, -1}}) {
        SCOPED_TRACE(c.expected);
        board({"AAAA"});
        if (c.swapped >= 0) at(c.swapped, 0)->CombineFirst = true;
        if (c.landed >= 0) at(c.landed, 0)->MovedOverJust = true;
        // Seeding right before the call makes the fallback's draw the first number of the stream.
        pool->setChessBoardSeed(77);
        control->handleNormalMatches();
        // A row of four creates a vertical special, so the piece with that effect shows which
        // column was chosen.
        int specialColumn = -1;
        for (int32_t col = 0; col < 4; ++col)
            if (at(col, 0)->getEffectType() == PiecesEffect_Vertical) specialColumn = col;
        ASSERT_NE(specialColumn, -1);
        // The decision by flags draws nothing; the fallback draws the start index once.
        pool->setChessBoardSeed(77);
        // The same seed gives the same first number again, so this repeats the draw the control
        // made if no flag was set.
        const int32_t startIndex = MatchDataPool::RandomInt(0, 3);
        if (c.expected >= 0) {
            EXPECT_EQ(specialColumn, c.expected);
        } else {
            EXPECT_EQ(specialColumn, startIndex);
        }
        // Called by hand so that the next case builds its board from a clean start. The test
        // framework calls it once more after the last case, so it has to cope with running twice
        // in a row.
        TearDown();
    }
}

// A line of three creates no special, so there is no start index to draw. A stray draw would shift
// the board stream and change every later random choice of a seeded game.
TEST_F(SpecialPlacementTest, ALineOfThreeDrawsNothingFromTheBoardStream) {
    board({"AAA"});
    pool->setChessBoardSeed(4242);
    control->handleNormalMatches();
    // Takes the next number after the match; it equals the first number of a freshly seeded stream
    // only if the match drew none. The wide range makes a chance match unlikely.
    const int32_t after = MatchDataPool::RandomInt(0, 1 << 20);
    pool->setChessBoardSeed(4242);
    EXPECT_EQ(after, MatchDataPool::RandomInt(0, 1 << 20));
}

TEST_F(SpecialPlacementTest, TheCombiningPieceSurvivesItsChainAndThenCarriesTheSpecial) {
    board({"AAAA"});
    at(1, 0)->CombineFirst = true;
    control->handleNormalMatches();
    const auto special = at(1, 0);
    EXPECT_TRUE(special->BeInCombining);
    // The chosen piece belongs to the chain but is not hit itself, otherwise it would be removed
    // with the other three.
    EXPECT_EQ(special->MatchState, MatchState_None);
    // The turn must not count as complete while a piece is still combining.
    EXPECT_FALSE(control->handleComplete());
    // Enough frames for the combining to end and the three matched pieces to leave, so 4 - 3 = 1
    // piece remains.
    frames(60);
    EXPECT_FALSE(special->BeInCombining);
    EXPECT_EQ(piecesOnBoard(), 1);
    // The same object is still in the cell: the special is the old piece with a new effect, not a
    // replacement.
    EXPECT_EQ(at(1, 0), special);
    EXPECT_TRUE(control->handleComplete());
}

TEST_F(SpecialPlacementTest, WithoutTheCombineProcessTheChosenPieceStillCarriesTheSpecial) {
    // Without this process no frames are needed: the piece has its effect and is out of combining
    // as soon as the match call returns.
    MatchConfig::Cof_NeedCombineProcess = false;
    board({"AAAA"});
    at(2, 0)->CombineFirst = true;
    control->handleNormalMatches();
    const auto special = at(2, 0);
    EXPECT_FALSE(special->BeInCombining);
    EXPECT_EQ(special->MatchState, MatchState_None);
    EXPECT_EQ(special->getEffectType(), PiecesEffect_Vertical);
}

// ---------------------------------------------------------------- neighbour hits of a chain

class ChainNeighbourTest : public TurnTest {};

TEST_F(ChainNeighbourTest, LiquoriceBesideTheChainIsHitOncePlainPiecesNever) {
    // The liquorice in the corner of the L touches two pieces of the chain.
    board({"A..", "ALB", "AAA"});
    // Its neighbours at (0, 1) and (1, 0) both belong to the chain, yet it may lose just one
    // level, from 2 to 1.
    const auto liquorice = at(1, 1);
    ASSERT_EQ(liquorice->ItemLevel(), 2);
    MsgRecorder recorder;
    control->handleNormalMatches();
    EXPECT_EQ(liquorice->ItemLevel(), 1);
    EXPECT_EQ(liquorice->MatchRecoverState, MatchRecover_Ing);
    // The plain B stands right above the chain piece at (2, 0) and must stay at rest, since being
    // next to a chain does nothing to it.
    EXPECT_EQ(at(2, 1)->MatchState, MatchState_None);
}

TEST_F(ChainNeighbourTest, APieceUnderAnIdleTopElementIsShieldedAndGivesNoNeighbourHit) {
    board({"BLB", "AAA"});
    // The vine lies over the middle A. That cell still counts for the line, as two As alone would
    // make no chain, but the vine takes the hit in place of the piece.
    auto vine = pool->createElementAtColumnRow(1, 0, Ele_Vine, 1);
    ASSERT_NE(vine, nullptr);
    const auto shielded = at(1, 0);
    control->handleNormalMatches();
    EXPECT_EQ(shielded->MatchState, MatchState_None);
    EXPECT_NE(vine->MatchState, MatchState_None);
    // The liquorice above touches only the shielded cell.
    EXPECT_EQ(at(1, 1)->ItemLevel(), 2);
    EXPECT_EQ(at(1, 1)->MatchRecoverState, MatchRecover_None);
}

// ---------------------------------------------------------------- the auto-match queue

class AutoMatchTest : public TurnTest {};

TEST_F(AutoMatchTest, FishAtTheBottomFiresBeforeABombAtTheTopOnePerGap) {
    board({"B.C", "...", "C.B"});
    const auto bomb = at(0, 2);
    bomb->changePiecesEffect(PiecesEffect_Bomb);
    const auto fish = at(2, 0);
    fish->changePiecesEffect(PiecesEffect_Fish);
    // The first call queues the bomb; the second returns false because it is already waiting, so a
    // piece cannot fire twice from one queue.
    EXPECT_TRUE(control->piecesIntoAutoMatch(bomb));
    EXPECT_FALSE(control->piecesIntoAutoMatch(bomb));
    control->piecesIntoAutoMatch(fish);
    // The first piece fires on the first update, without waiting for a gap. It is the fish,
    // although the bomb was queued earlier, so the order of queueing does not decide.
    control->updateWaitMatchPieces(0.01f);
    EXPECT_EQ(fish->MatchState, MatchState_Matching);
    EXPECT_EQ(bomb->MatchState, MatchState_None);
    // Half a gap is too short for the next piece; together with the full gap added below, 1.5 gaps
    // have passed and the bomb fires.
    control->updateWaitMatchPieces(MatchConfig::Cof_AutoMatchTimeGap / 2);
    EXPECT_EQ(bomb->MatchState, MatchState_None);
    control->updateWaitMatchPieces(MatchConfig::Cof_AutoMatchTimeGap);
    EXPECT_EQ(bomb->MatchState, MatchState_Matching);
    EXPECT_TRUE(control->_autoMatchList.empty());
}

TEST_F(AutoMatchTest, CompletionWaitsForCombiningPiecesAndRecoveringItems) {
    board({"BCD"});
    // A board at rest counts as complete, which shows that the refusals below come from the states
    // set by hand.
    EXPECT_TRUE(control->handleComplete());
    at(0, 0)->BeInCombining = true;
    EXPECT_FALSE(control->handleComplete());
    // Cleared again so that the recovering honey is the only thing left that can hold completion
    // back.
    at(0, 0)->BeInCombining = false;
    auto honey = pool->createElementAtColumnRow(1, 0, Ele_Honey, 2);
    honey->MatchRecoverState = MatchRecover_Ing;
    EXPECT_FALSE(control->handleComplete());
}
