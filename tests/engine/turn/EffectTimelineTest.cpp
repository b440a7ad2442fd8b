// The effect timeline on a fixed 7x7 board: which cells each single effect and each pair of
// specials strikes, in which order and in which frame, and that every fill hold, single-strike
// hold and lock an effect takes is back to its earlier value once its records are done.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TurnTestSupport.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchEffectTimeline.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree::test {
namespace {

// Steps effect records through the timeline pass in slices of 1/60 s and compares the piece-match
// messages on the bus, each stamped with the current frame, with expected cells. The fixture lays
// out a board, hooks a recorder to the bus and takes a baseline of holds and locks. A typical test
// then starts an effect or queues a record by hand, runs the pass until the delay list is empty,
// and checks strikes, messages and counters. The link between the two sides is the shared frame
// number, which has to be advanced before a pass so that the recorder stamps strikes correctly.
// Two tests skip the pass and check the order of ring cells directly.
constexpr float kFrame = 1.0f / 60.0f;

// One strike seen on the bus: the frame it came in and the cell.
struct Strike {
    int frame;
    int32_t column;
    int32_t row;
    // The frame is part of equality, so the right cell struck one frame late fails a comparison:
    // {2, 3, 2} and {3, 3, 2} differ. Vectors of strikes are compared in order as well.
    friend bool operator==(const Strike& a, const Strike& b) {
        return std::tie(a.frame, a.column, a.row) == std::tie(b.frame, b.column, b.row);
    }
};

// GoogleTest picks this operator up when a comparison fails, so a strike on column 3, row 4 in
// frame 2 prints as f2(3,4) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Strike& s) {
    return out << "f" << s.frame << "(" << s.column << "," << s.row << ")";
}

// A counter read by lowering or raising it until its flag flips, then put back.
template <typename IsSet, typename Raise, typename Lower>
int probe(IsSet isSet, Raise raise, Lower lower) {
    // Reads a count that is visible only as a flag, assuming the flag is set while the count is
    // above 0. The limit of 1000 steps ends the loop if the calls do not move the flag.
    int steps = 0;
    if (isSet()) {
        while (isSet() && steps < 1000) {
            lower();
            ++steps;
        }
        // As many opposite calls as were made bring the counter back, so a reading leaves no
        // trace. A count of 2 is lowered twice, raised twice and returned as 2.
        for (int i = 0; i < steps; ++i) raise();
        return steps;
    }
    while (!isSet() && steps < 1000) {
        raise();
        ++steps;
    }
    for (int i = 0; i < steps; ++i) lower();
    // Reaching 1 takes 1 - count raises, which is solved here for the count: one raise means it
    // was 0, two raises mean it was -1. An effect that releases more often than it holds therefore
    // shows up as a negative value.
    return 1 - steps;
}

// Holds the board, the recorded strikes and the baseline for one run. SetUp and TearDown may be
// called again inside a test, which is how the table-driven tests give each case a fresh board and
// baseline.
class EffectTimelineTest : public TurnTest {
protected:
    void SetUp() override {
        // These settings are static and would leak into later tests, so their values are kept
        // before a test changes them. The order must match the std::tie in TearDown; the members
        // share one type, so a mix-up would compile and restore values to the wrong settings.
        saved = {MatchConfig::Cof_BombMatchHandleType, MatchConfig::Cof_BombPropMatchHandleType,
                 MatchConfig::Cof_BombWithBombHandleType, MatchConfig::Cof_VerticalMatchUnlockType,
                 MatchConfig::Cof_ColorWithColorMatchModel};
        savedRanges = {MatchConfig::Cof_Match_Bomb_Range, MatchConfig::Cof_Match_BombWithBomb_Range};
        // Each row is the one before it shifted by one letter, so no two side-by-side or stacked
        // cells are equal and the board starts without a line of one colour.
        board({"ABCDEFA", "BCDEFAB", "CDEFABC", "DEFABCD", "EFABCDE", "FABCDEF", "ABCDEFA"});
        pool->MZ_StartColumn = 0;
        pool->MZ_EndColumn = 6;
        pool->MZ_StartRow = 0;
        pool->MZ_EndRow = 6;
        recorder = std::make_unique<MsgRecorder>();
        recorder->onMessage = [this](MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
            // The filter has to come before the cast below, because static_pointer_cast does not
            // check that the message really is a MsgPiecesMatch.
            if (type != Msg_PiecesMatch) return;
            const auto& pieces = std::static_pointer_cast<MsgPiecesMatch>(msg)->matchedPieces;
            strikes.push_back({frame, pieces->Column, pieces->Row});
        };
        frame = 0;
        strikes.clear();
        // Taken last, once the board stands, and before the test body raises anything. A hold that
        // a test takes by hand is thus missing from the baseline and has to be given back by the
        // effect.
        before = snapshot();
    }
    void TearDown() override {
        // The recorder goes first, and with it the callback that captured this, before the base
        // fixture takes down its own part.
        recorder.reset();
        std::tie(MatchConfig::Cof_BombMatchHandleType, MatchConfig::Cof_BombPropMatchHandleType,
                 MatchConfig::Cof_BombWithBombHandleType, MatchConfig::Cof_VerticalMatchUnlockType,
                 MatchConfig::Cof_ColorWithColorMatchModel) = saved;
        std::tie(MatchConfig::Cof_Match_Bomb_Range, MatchConfig::Cof_Match_BombWithBomb_Range) = savedRanges;
        TurnTest::TearDown();
    }

    // A new timeline object is built for each call, even for each frame. What lasts between frames
    // is therefore kept in control, above all the records in _effectMatchDelayList.
    MatchEffectTimeline timeline() { return MatchEffectTimeline(*control); }

    // Runs the timeline pass until it is empty; the frame of each strike is recorded.
    void runToEnd(int maxFrames = 600) {
        // The frame is raised before the pass, so the first pass is frame 1 and a strike sent
        // while an effect is still being started carries frame 0. The limit is compared with the
        // running frame number, not with the passes made by this call; 600 frames are 10 s.
        while (!control->_effectMatchDelayList.empty() && frame < maxFrames) {
            ++frame;
            timeline().updateEffectDelayMatch(kFrame);
        }
        // A fatal assertion inside a helper leaves only the helper, so after a timeout the calling
        // test still goes on to its own checks.
        ASSERT_TRUE(control->_effectMatchDelayList.empty()) << "records still running after " << maxFrames << " frames";
    }

    // Drops the frames but keeps order and repeats, so a caller can compare a sequence or count
    // how often a cell was struck.
    std::vector<std::pair<int32_t, int32_t>> struckCells() const {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const auto& s : strikes) cells.emplace_back(s.column, s.row);
        return cells;
    }

    // Every cell-state counter, the global locks and every piece's locks.
    std::map<std::string, int> snapshot() {
        // Cell counters are keyed by position and piece counters by id, so a piece's locks stay
        // under the same name if it moves to another cell. Reading raises and lowers the real
        // counters for a moment, which is why the method is not const.
        std::map<std::string, int> counters;
        for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c) {
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
                for (auto state : {ChessBoardState_ForbidFill, ChessBoardState_SingleMatch}) {
                    counters["cell " + std::to_string(c) + "," + std::to_string(r) + " state " + std::to_string(state)] = probe(
                        [&] { return pool->getExistStateAtColumnRow(c, r, state); },
                        [&] { pool->increaseStateAtColumnRow(c, r, state, 1); },
                        [&] { pool->decreaseStateAtColumnRow(c, r, state, 1); });
                }
                const auto pieces = at(c, r);
                // An empty cell still has its two state counters above; only the piece locks are
                // left out.
                if (!pieces) continue;
                const std::string name = "piece " + std::to_string(pieces->ObjUUID());
                counters[name + " drop"] = probe([&] { return pieces->isMoveLocked(); }, [&] { pieces->increaseDropLock(1); },
                                                 [&] { pieces->decreaseDropLock(1); });
                counters[name + " swap"] = probe([&] { return pieces->isSwapLocked(); }, [&] { pieces->increaseSwapLock(); },
                                                 [&] { pieces->decreaseSwapLock(); });
                counters[name + " effect"] =
                    probe([&] { return pieces->isBeEffectMatchLocked(); }, [&] { pieces->increaseBeEffectMatchLock(); },
                          [&] { pieces->decreaseBeEffectMatchLock(); });
            }
        }
        counters["global swap"] = probe([&] { return pool->isGlobalSwapLocked(); }, [&] { pool->increaseGlobalSwapLock(); },
                                        [&] { pool->decreaseGlobalSwapLock(); });
        counters["global drop"] = probe([&] { return pool->isGlobalDropLocked(); }, [&] { pool->increaseGlobalDropLock(); },
                                        [&] { pool->decreaseGlobalDropLock(); });
        return counters;
    }

    // Every counter still belonging to a piece on the board is back to its earlier value.
    void expectHoldsBack() {
        const auto after = snapshot();
        // The walk goes over the later snapshot, so pieces that have left the board are not
        // checked. A piece that arrived after the baseline has no earlier value and must end with
        // 0 locks.
        for (const auto& [name, value] : after) {
            const auto it = before.find(name);
            EXPECT_EQ(value, it == before.end() ? 0 : it->second) << name;
        }
    }

    std::shared_ptr<Pieces> special(int32_t column, int32_t row, PiecesEffectType effect) {
        at(column, row)->changePiecesEffect(effect);
        // The cell is read again after the change, so the caller gets the piece that stands there
        // now.
        return at(column, row);
    }

    int frame = 0;
    std::vector<Strike> strikes;
    std::unique_ptr<MsgRecorder> recorder;
    std::map<std::string, int> before;
    std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> saved;
    std::tuple<std::vector<int32_t>, std::vector<int32_t>> savedRanges;
};

// ---------------------------------------------------------------- single effects

TEST_F(EffectTimelineTest, VerticalLineRunsBothHalvesOneCellPerFrameBottomFirst) {
    // The halves advance together, the lower cell first: rows 2 and 4, then 1 and 5, then 0 and 6.
    // The start cell (3, 3) is not among the strikes. Two frames make 0.0333 s, just past the
    // first wait.
    timeline().effectVerticalPiecesMatch(3, 3, EffectSwap_None, MatchWay_None);
    runToEnd();
    // First wait 0.033 s: the first step comes in frame 2; the gap is shorter than a frame.
    const std::vector<Strike> expected{{2, 3, 2}, {2, 3, 4}, {3, 3, 1}, {3, 3, 5}, {4, 3, 0}, {4, 3, 6}};
    EXPECT_EQ(strikes, expected);
    EXPECT_EQ(recorder->count(Msg_VerticalMatch), 1);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, HorizontalLineFromTheFirstColumnRunsOnlyRightAndReleasesOutward) {
    auto line = timeline().effectHorizontalPiecesMatch(0, 3, EffectSwap_None, MatchWay_None);
    int releaseFrame = 0;
    // The loop is written out instead of calling runToEnd because the record must be inspected
    // between passes. Starting at 1 keeps the same frame numbering, and releaseFrame keeps the
    // first frame in which the tag reads 1.
    for (frame = 1; frame < 100 && !control->_effectMatchDelayList.empty(); ++frame) {
        timeline().updateEffectDelayMatch(kFrame);
        if (line->MatchProcessTag == 1 && releaseFrame == 0) releaseFrame = frame;
    }
    // Nothing lies left of column 0, so the left list stays empty while the right half covers
    // columns 1 to 6, which gives the 6 entries checked below.
    EXPECT_EQ(struckCells(), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}));
    EXPECT_TRUE(line->leftLockDropList.empty());
    EXPECT_EQ(line->rightLockDropList.size(), 6u);
    EXPECT_GT(releaseFrame, 0);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, LiquoriceStopsOneHalfAndIsNamedByTheBrokenMessage) {
    pool->deletePieces(at(4, 3));
    place(4, 3, PiecesType_Liquorice, 2);
    auto line = timeline().effectHorizontalPiecesMatch(3, 3, EffectSwap_None, MatchWay_None);
    runToEnd();
    const auto broken = recorder->all<MsgLineMatchBroken>(Msg_LineMatchBroken);
    ASSERT_EQ(broken.size(), 1u);
    // The two halves of a line have ids of their own, and the message must carry that of the half
    // that was stopped, here the one running towards column 4.
    EXPECT_EQ(broken[0]->matchId, line->RightUUID);
    EXPECT_EQ(broken[0]->column, 4);
    // The right half stopped at the liquorice; the left half ran to the edge.
    EXPECT_EQ(line->rightLockDropList.size(), 1u);
    EXPECT_EQ(line->leftLockDropList.size(), 3u);
    // The liquorice was placed after the baseline, so its own locks are compared with 0.
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, BombStrikesItsRangeAtOnceOrItsWavesOneByOne) {
    // The range is a flat list of column and row offsets from the bomb. Around (3, 3), the pairs
    // 0, 1 and 1, 0 mean (3, 4) and (4, 3).
    struct Case {
        int32_t mode;
        std::vector<int32_t> range;
        std::vector<Strike> expected;
    };
    // The 0.06 s wait ends in frame 4, since three frames are only 0.05 s. In mode 0 the farther
    // offset 0, 2 is listed first, yet (3, 4) at distance 1 is struck in frame 4 and (3, 5) two
    // frames later, which proves the sorting.
    const std::vector<Case> cases{
        // Mode 1: the tuned range in its order, in the frame the first wait (0.06 s) runs out.
        {1, {0, 1, 1, 0, 0, -1, -1, 0}, {{4, 3, 4}, {4, 4, 3}, {4, 3, 2}, {4, 2, 3}}},
        // Mode 0: the range by distance, one wave per step, 0.033 s apart.
        {0, {0, 2, 0, 1}, {{4, 3, 4}, {6, 3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh board and baseline for each case. The settings are changed only after SetUp,
        // which would otherwise save the case's values as the ones to restore.
        TearDown();
        SetUp();
        MatchConfig::Cof_BombMatchHandleType = c.mode;
        MatchConfig::Cof_Match_Bomb_Range = c.range;
        timeline().effectBombPiecesMatch(3, 3);
        runToEnd();
        EXPECT_EQ(strikes, c.expected);
        expectHoldsBack();
    }
}

TEST_F(EffectTimelineTest, BombWithoutWavesStrikesNothingAndGivesItsHoldBack) {
    MatchConfig::Cof_BombMatchHandleType = 0;
    auto bomb = std::make_shared<BombMatchDelay>(3, 3, 0.0f);
    // The record is queued directly, without effectBombPiecesMatch, so the fill hold is taken by
    // hand. It is raised after the baseline, and the test passes only if the record lowers it
    // again despite having no waves.
    pool->increaseStateAtColumnRow(3, 3, ChessBoardState_ForbidFill, 1);
    control->increaseDelayMatch(bomb);
    runToEnd();
    EXPECT_TRUE(strikes.empty());
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, BombPropWavesPostOneMessagePerWave) {
    MatchConfig::Cof_BombPropMatchHandleType = 0;
    timeline().effectBombPropMatch(3, 3);
    runToEnd();
    const auto waves = recorder->all<MsgBombPropMatch>(Msg_BombPropMatch);
    // The sizes are those of square rings at distance 0, 1 and 2 around the cell: 1 + 8 + 16 = 25,
    // a 5x5 block that fits on the board from (3, 3). The cell itself is thus part of the first
    // wave.
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves[0]->bombPropMatchPosList.size(), 1u);
    EXPECT_EQ(waves[1]->bombPropMatchPosList.size(), 8u);
    EXPECT_EQ(waves[2]->bombPropMatchPosList.size(), 16u);
    EXPECT_EQ(strikes.size(), 25u);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, FishNeighboursThenFlightStrikeItsTargetAndCarriedLine) {
    auto ring = timeline().fishRoundMatch(3, 3, FishMix_None);
    auto flight = std::make_shared<FishMatchDelay>(0.09f);
    // The flight is built by hand, so the single-strike hold on its target (5, 5) is taken here
    // and must be gone once the flight is done.
    pool->increaseStateAtColumnRow(5, 5, ChessBoardState_SingleMatch, 1);
    flight->increaseFishFly(PiecesType_A, FishMix_LineHorizontal, 3, 3, 5, 5, false);
    control->increaseDelayMatch(flight);
    runToEnd();
    // The neighbours at the first step (wait 0.016 s), the target after the flight, then its line.
    ASSERT_GE(strikes.size(), 6u);
    EXPECT_EQ(strikes[0], (Strike{1, 3, 4}));
    EXPECT_EQ(strikes[3], (Strike{1, 4, 3}));
    EXPECT_EQ(strikes[4], (Strike{6, 5, 5}));
    EXPECT_EQ(strikes[5].row, 5);
    EXPECT_EQ(recorder->count(Msg_HorizontalMatch), 1);
    EXPECT_EQ(ring->matchPosList.size(), 4u);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, ColourBombStrikesEveryTargetInOneFrameThenHitsThem) {
    const auto colour = special(0, 0, PiecesEffect_Color);
    // Marks the colour as already aimed at before the effect starts; the end of the record has to
    // clear the mark, which is checked below.
    pool->normalPiecesTypeColorAim[PiecesType_B] = true;
    timeline().effectColorPiecesMatch(colour, PiecesType_B);
    runToEnd();
    const auto inProcess = recorder->all<MsgColorMatchInProcess>(Msg_ColorMatchInProcess);
    ASSERT_FALSE(inProcess.empty());
    EXPECT_TRUE(inProcess.back()->isTheLastOne);
    const auto end = recorder->all<MsgColorMatchEnd>(Msg_ColorMatchEnd);
    ASSERT_EQ(end.size(), 1u);
    // One progress message, one strike and one id in the end message belong to each target, so the
    // three counts must agree.
    EXPECT_EQ(end[0]->targetPiecesIDList.size(), inProcess.size());
    EXPECT_EQ(strikes.size(), inProcess.size());
    for (const auto& s : strikes) EXPECT_EQ(s.frame, strikes.front().frame);
    EXPECT_FALSE(*pool->normalPiecesTypeColorAim.get(PiecesType_B));
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, ColourBombWithoutTargetsFreesItsColourAndPostsNothing) {
    pool->normalPiecesTypeColorAim[PiecesType_B] = true;
    control->increaseDelayMatch(std::make_shared<ColorMatchDelay>(0, 0, PiecesType_B, 0, std::vector<RecordColorMatch>{}, 0.0f));
    runToEnd();
    EXPECT_EQ(recorder->count(Msg_ColorMatchEnd), 0);
    EXPECT_FALSE(*pool->normalPiecesTypeColorAim.get(PiecesType_B));
}

TEST_F(EffectTimelineTest, RandomPropStrikesAllItsCellsTogetherAndReleasesThem) {
    const std::vector<CoordinateInt> cells{{1, 1}, {5, 5}, {2, 6}};
    // The record takes only the cells, so their single-strike holds are raised here and left for
    // it to release.
    for (const auto& cell : cells) pool->increaseStateAtColumnRow(cell.column, cell.row, ChessBoardState_SingleMatch, 1);
    // The pointer is kept so that the check below notices a replaced piece as well as a struck
    // one.
    const auto untouched = at(3, 3);
    control->increaseDelayMatch(std::make_shared<RandomPropMatchDelay>(cells));
    runToEnd();
    EXPECT_EQ(strikes, (std::vector<Strike>{{1, 1, 1}, {1, 5, 5}, {1, 2, 6}}));
    // The struck pieces were hit; the others were not.
    for (const auto& cell : cells) EXPECT_NE(at(cell.column, cell.row)->MatchState, MatchState_None) << cell.column << "," << cell.row;
    EXPECT_EQ(at(3, 3), untouched);
    EXPECT_EQ(untouched->MatchState, MatchState_None);
    expectHoldsBack();
}

// ---------------------------------------------------------------- pairs of specials

// Builds a swap of the moved piece A (now at `a`) with B (at `b`) and starts the combination.
void startCombination(MatchEffectTimeline timeline, EffectSwapEnum type, const std::shared_ptr<Pieces>& moved,
             const std::shared_ptr<Pieces>& partner, const std::shared_ptr<Pieces>& first,
             const std::shared_ptr<Pieces>& second, PiecesType aim = PiecesType_None) {
    // Both cells are read from the pieces, so they must already stand where the swap has put them.
    // The aim colour matters to the colour combinations; the other callers leave it at
    // PiecesType_None.
    MatchSwap swap(moved, partner, moved->Column, moved->Row, partner->Column, partner->Row);
    swap.colorPiecesAimPiecesType = aim;
    timeline.startSwapCombination(type, swap, first, second, false);
}

TEST_F(EffectTimelineTest, LineWithLineCrossesAtTheCentreAndPassesThePartner) {
    const auto a = special(3, 3, PiecesEffect_Horizontal);
    const auto b = special(4, 3, PiecesEffect_Vertical);
    startCombination(timeline(), EffectSwap_LineWithLine, a, b, a, b);
    runToEnd();
    const auto cells = struckCells();
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(4, 3)), 0);
    // Row 3 gives 7 - 2 = 5 cells and column 3 gives 7 - 1 = 6.
    EXPECT_EQ(cells.size(), 11u);  // the row and the column without the centre and the partner
    EXPECT_EQ(recorder->count(Msg_LineWithLineMatch), 1);
    EXPECT_EQ(recorder->count(Msg_HorizontalMatch) + recorder->count(Msg_VerticalMatch), 0);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, BombWithLineStartsThreeRowsThenThreeColumns) {
    const auto bomb = special(3, 3, PiecesEffect_Bomb);
    const auto line = special(3, 4, PiecesEffect_Vertical);
    startCombination(timeline(), EffectSwap_BombWithLine, bomb, line, bomb, line);
    runToEnd();
    const auto cells = struckCells();
    // The columns cross these rows too, so a count of exactly 1 also shows that the shared cells
    // are not struck a second time. The two swapped specials at (3, 3) and (3, 4) are left out.
    for (int32_t r : {2, 3, 4})
        for (int32_t c = 0; c < 7; ++c) {
            if (c == 3 && (r == 3 || r == 4)) continue;
            EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(c, r)), 1) << c << "," << r;
        }
    // Rows first: the rows strike in the first frame, the columns reach above the block only later.
    EXPECT_LE(strikes.front().row, 4);
    EXPECT_GE(strikes.front().row, 2);
    // Rows 5 and 6 lie outside the three struck rows, so the first strike there marks when the
    // columns got going.
    const auto firstColumnCell = std::find_if(strikes.begin(), strikes.end(), [](const Strike& s) { return s.row >= 5; });
    ASSERT_NE(firstColumnCell, strikes.end());
    EXPECT_GT(firstColumnCell->frame, strikes.front().frame);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, BombWithBombStrikesItsRangeWithoutThePartner) {
    MatchConfig::Cof_BombWithBombHandleType = 1;
    // Around (3, 3) the offsets name (3, 3), (4, 3), (2, 3) and (3, 4). The first two are the
    // bombs themselves, which leaves the two cells expected below, in range order.
    MatchConfig::Cof_Match_BombWithBomb_Range = {0, 0, 1, 0, -1, 0, 0, 1};
    const auto a = special(3, 3, PiecesEffect_Bomb);
    const auto b = special(4, 3, PiecesEffect_Bomb);
    startCombination(timeline(), EffectSwap_BombWithBomb, a, b, a, b);
    runToEnd();
    // Both bombs start matching at once (no message: they match by the swap), then the range.
    EXPECT_EQ(struckCells(), (std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {3, 4}}));
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, FishPairsStrikeTheirNeighbourRings) {
    // A ringCells of 8 includes the diagonal neighbours, 4 only those sharing a side.
    struct Case {
        EffectSwapEnum type;
        PiecesEffectType partnerEffect;
        size_t ringCells;
        MsgDispatchType message;
    };
    for (const auto& c : std::vector<Case>{{EffectSwap_FishWithLine, PiecesEffect_Horizontal, 4, Msg_FishWithLineMatch},
                                           {EffectSwap_FishWithFish, PiecesEffect_Fish, 8, Msg_FishWithFishMatch},
                                           {EffectSwap_FishWithBomb, PiecesEffect_Bomb, 4, Msg_FishWithBombMatch}}) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        const auto fish = special(3, 3, PiecesEffect_Fish);
        const auto partner = special(4, 3, c.partnerEffect);
        startCombination(timeline(), c.type, fish, partner, fish, partner);
        runToEnd();
        EXPECT_EQ(recorder->count(c.message), 2);  // stage 1 at the swap, stage 2 when the pair matches
        EXPECT_EQ(recorder->count(Msg_FishStartFly), 1);
        // The ring around the fish is struck after the pair's wait (0.44 s); the partner is matching
        // already. The fish flights then strike their own targets as well.
        for (int32_t dc = -1; dc <= 1; ++dc)
            for (int32_t dr = -1; dr <= 1; ++dr) {
                const bool inRing = (dc != 0 || dr != 0) && (c.ringCells == 8 || dc == 0 || dr == 0);
                // Skips the partner at (4, 3) and, for a ring of 4, the corners, about which
                // nothing is claimed since a flight may strike them too.
                if (!inRing || (dc == 1 && dr == 0)) continue;
                const auto hit = std::find_if(strikes.begin(), strikes.end(), [&](const auto& s) {
                    return s.column == 3 + dc && s.row == 3 + dr;
                });
                ASSERT_NE(hit, strikes.end()) << "ring cell " << 3 + dc << "," << 3 + dr;
                // The first strike on the cell is the one found, so nothing may have hit it
                // earlier. The wait of 0.44 s needs 27 frames, because 26 make only 0.433 s.
                EXPECT_GE(hit->frame, 27);
            }
        expectHoldsBack();
    }
}

TEST_F(EffectTimelineTest, ColourWithSpecialConvertsTargetsAndQueuesThem) {
    const auto colour = special(0, 0, PiecesEffect_Color);
    const auto partner = special(1, 0, PiecesEffect_Bomb);
    startCombination(timeline(), EffectSwap_ColorWithBomb, colour, partner, colour, partner, PiecesType_C);
    runToEnd();
    const auto progress = recorder->all<MsgColorWithNormalEffectMatchInProcess>(Msg_ColorWithNormalEffectMatchInProcess);
    ASSERT_FALSE(progress.empty());
    // The partner heads the list of targets, ahead of the C pieces that are turned into bombs like
    // it.
    EXPECT_EQ(progress.front()->pieces, partner);
    for (const auto& msg : progress) {
        EXPECT_TRUE(msg->willAutoMatch);
        EXPECT_EQ(msg->pieces->getEffectType(), PiecesEffect_Bomb);
    }
    // The effect ends with its targets queued for automatic matching, one entry for each progress
    // message.
    EXPECT_EQ(control->_autoMatchList.size(), progress.size());
    EXPECT_FLOAT_EQ(control->AutoMatchTimeGap(), MatchConfig::Cof_EffectColorWithEffectWaitTime_2);
}

TEST_F(EffectTimelineTest, ColourWithSpecialNeverQueuesAGoneOrMatchingTarget) {
    const auto colour = special(0, 0, PiecesEffect_Color);
    const auto partner = special(1, 0, PiecesEffect_Bomb);
    startCombination(timeline(), EffectSwap_ColorWithBomb, colour, partner, colour, partner, PiecesType_C);
    // The list is copied, so it can still be compared after the record has finished and left the
    // delay list. The cast relies on the combination having queued its record last.
    const auto targets = std::static_pointer_cast<ColorWithNormalEffectDelay>(control->_effectMatchDelayList.back())->piecesRecrodList;
    ASSERT_GE(targets.size(), 3u);
    const auto gone = targets[1];
    const auto matching = targets[2];
    // Both changes come after the targets were chosen and before the first pass, so the record has
    // to look at each target again when its turn comes instead of trusting the list.
    pool->deletePieces(gone);
    matching->MatchState = MatchState_Matching;
    runToEnd();
    for (const auto& queued : control->_autoMatchList) {
        EXPECT_NE(queued, gone);
        EXPECT_NE(queued, matching);
    }
    EXPECT_EQ(control->_autoMatchList.size(), targets.size() - 2);
}

TEST_F(EffectTimelineTest, ColourWithColourRingsGrowUntilBothSidesLeaveTheZone) {
    MatchConfig::Cof_ColorWithColorMatchModel = 1;
    const auto a = special(0, 3, PiecesEffect_Color);
    const auto b = special(1, 3, PiecesEffect_Color);
    // Raised after the baseline, so expectHoldsBack also demands that the combination gives this
    // lock back.
    pool->increaseGlobalSwapLock();  // taken by the swap input at the swap's start
    startCombination(timeline(), EffectSwap_ColorWithColor, a, b, a, b);
    runToEnd();
    // Every other cell of the board is struck once; side A at the left edge still strikes
    // (0, 4) and (0, 2) at distance 1.
    const auto cells = struckCells();
    // 49 cells less the two colour pieces. From (1, 3) the right edge is reached only at distance
    // 5, long after side A has run off the board on the left.
    EXPECT_EQ(cells.size(), 47u);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(0, 4)), 1);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(0, 3)), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(1, 3)), 0);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, ColourWithColourRingCellsFollowTheSideOrder) {
    ColorWithColorMatchDelay record(2, 3, 3, 3, 0.0f);
    // For a sideways pair, a side lists its outer column from bottom to top, then the cells above
    // and below its own piece. The other side mirrors this in column 4, so the two lists make 10
    // different cells around the pair.
    EXPECT_EQ(MatchEffectTimeline::colorWithColorRingCells(record, 1, true),
              (std::vector<CoordinateInt>{{1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 2}}));
    EXPECT_EQ(MatchEffectTimeline::colorWithColorRingCells(record, 1, false),
              (std::vector<CoordinateInt>{{4, 2}, {4, 3}, {4, 4}, {3, 4}, {3, 2}}));
    // For a stacked pair the outer line is a row, read from left to right: row 4 above the upper
    // piece, then the cells left and right of it.
    ColorWithColorMatchDelay vertical(3, 3, 3, 2, 0.0f);
    EXPECT_EQ(MatchEffectTimeline::colorWithColorRingCells(vertical, 1, true),
              (std::vector<CoordinateInt>{{2, 4}, {3, 4}, {4, 4}, {2, 3}, {4, 3}}));
}

TEST_F(EffectTimelineTest, JellyQuarterRingsTileTheSquareRing) {
    // Distance 1 around the 2x2 item whose left-top cell is (2, 4): 12 cells, each once.
    std::vector<CoordinateInt> ring;
    // Each corner cell of the item is paired with the direction pointing away from the item. The
    // ring is a 4x4 square less the 2x2 item, 16 - 4 = 12, so each corner supplies 3 cells.
    const std::vector<std::pair<CoordinateInt, CoordinateInt>> corners{
        {{2, 4}, {-1, 1}}, {{3, 4}, {1, 1}}, {{3, 3}, {1, -1}}, {{2, 3}, {-1, -1}}};
    for (const auto& [corner, spread] : corners) {
        const auto cells = MatchEffectTimeline::jellyQuarterRingCells(corner, spread, 1);
        EXPECT_EQ(cells.size(), 3u);
        ring.insert(ring.end(), cells.begin(), cells.end());
    }
    EXPECT_EQ(ring.size(), 12u);
    // The total alone would let one cell counted twice hide a gap, so all pairs are compared.
    for (std::size_t i = 0; i < ring.size(); ++i)
        for (std::size_t j = i + 1; j < ring.size(); ++j) EXPECT_FALSE(ring[i] == ring[j]);
    EXPECT_EQ(MatchEffectTimeline::jellyQuarterRingCells({2, 4}, {-1, 1}, 1),
              (std::vector<CoordinateInt>{{2, 5}, {1, 4}, {1, 5}}));
}

TEST_F(EffectTimelineTest, BalloonHoldsItsNeighboursBlastsThemAndReleasesAll) {
    const auto balloon = at(3, 3);
    timeline().createBalloonBombMatch(balloon, 0.0f);
    runToEnd();
    // The 3x3 block around (3, 3) without the balloon's own cell.
    EXPECT_EQ(strikes.size(), 8u);
    EXPECT_EQ(recorder->count(Msg_BalloonBombMatch), 1);
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, MagicBoxTargetIsStruckAfterItsWaitAndReleased) {
    const auto target = at(2, 2);
    pool->increaseStateAtColumnRow(2, 2, ChessBoardState_SingleMatch, 1);
    pool->increaseStateAtColumnRow(4, 4, ChessBoardState_SingleMatch, 1);
    // The second entry carries 0 instead of its piece's id, and its cell must be struck and
    // released all the same.
    timeline().eleStrikeMatch_MagicBox({{CoordinateInt(2, 2), target->ObjUUID()}, {CoordinateInt(4, 4), 0}});
    // The lock is taken when the effect is started, before any pass has run, so the target cannot
    // drop away during the wait.
    EXPECT_TRUE(target->isMoveLocked());
    runToEnd();
    EXPECT_EQ(struckCells(), (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {4, 4}}));
    expectHoldsBack();
}

TEST_F(EffectTimelineTest, MagicStoneStrikesItsShapeAndLastsItsWholeShow) {
    pool->deletePieces(at(3, 3));
    auto stone = std::static_pointer_cast<ItemMagicStone>(pool->createElementAtColumnRow(3, 3, Ele_MagicStone, 1, Direction_Top));
    // The flag is set before the check that starts the show, and it must be down again once the
    // show is over.
    stone->NeedShowMagic = true;
    timeline().checkMagicStoneShowMagic(stone);
    const auto start = recorder->all<MsgMagicStoneBombStart>(Msg_MagicStoneBombStart);
    ASSERT_EQ(start.size(), 1u);
    // Facing the top from (3, 3), the shape narrows upwards: four cells beside the stone, three in
    // row 4 and one in row 5, 8 in all.
    EXPECT_EQ(start[0]->willMatchList, (std::vector<CoordinateInt>{{1, 3}, {2, 3}, {4, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {3, 5}}));
    runToEnd();
    // The strike after 0.4 s, the end after the 1 s show.
    EXPECT_EQ(strikes.size(), 8u);
    EXPECT_EQ(strikes.front().frame, 24);
    // The run ends only when the record is gone, so the last frame measures the whole show: 60
    // frames are 1 s, well past the strike in frame 24.
    EXPECT_GE(frame, 60);
    EXPECT_FALSE(stone->NeedShowMagic);
}

}  // namespace
}  // namespace MatchThree::test
