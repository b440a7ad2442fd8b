// Elimination props (where each may be aimed, where the row and column props start, when they
// fire) and the prop hint (how many single hits complete the open missions).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TurnTestSupport.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/EliminatePropUseControl.h"
#include "engine/turn/PropHintControl.h"

namespace MatchThree::test {
namespace {

// Places a 5x5 board with no two equal neighbours and aims props or asks for hints on it. Aiming
// stores a target cell in the prop control, and a later handleEliminate call turns it into a
// match; the hint tests instead fill the pool's mission lists and read back a hit count. The last
// string of a board is row 0. The match zone lives in static fields, so SetUp writes all four
// bounds again and table tests rerun TearDown and SetUp between cases to keep one case's zone or
// pieces out of the next.
class PropTest : public TurnTest {
protected:
    void SetUp() override {
        board({"ABCDE", "BCDEA", "CDEAB", "DEABC", "EABCD"});
        // The zone covers the whole board, columns and rows 0 to 4, until a test narrows it.
        MatchDataPool::MZ_StartColumn = 0;
        MatchDataPool::MZ_EndColumn = 4;
        MatchDataPool::MZ_StartRow = 0;
        MatchDataPool::MZ_EndRow = 4;
        props = std::make_unique<EliminatePropUseControl>(pool);
        props->initData();
    }
    void TearDown() override {
        // The prop control was built on the pool, so it is released before the base class tears
        // down.
        props.reset();
        TurnTest::TearDown();
    }

    // Clears the cell before placing, so that the old piece does not remain in the pool beside the
    // new one.
    void replacePiece(int32_t column, int32_t row, PiecesType type) {
        pool->deletePieces(at(column, row));
        place(column, row, type);
    }

    // Built in SetUp after the board, and null after TearDown until SetUp runs again.
    std::unique_ptr<EliminatePropUseControl> props;
};

TEST_F(PropTest, TheTargetTestAsksTheFirstLayerThatExists) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"a plain piece", [] {}, true},
        {"only a collectable", [this] { replacePiece(2, 2, PiecesType_CollectA); }, false},
        {"a cover over a collectable", [this] {
             // The same collectable is refused on its own in the case before; with honey above it
             // the honey answers for the cell.
             replacePiece(2, 2, PiecesType_CollectA);
             pool->createElementAtColumnRow(2, 2, Ele_Honey, 1);
         }, true},
        {"only a hittable bottom element", [this] {
             // With the piece gone there is nothing above the ice, so the ice decides and the cell
             // is accepted. Without it, the next case is refused.
             pool->deletePieces(at(2, 2));
             pool->createElementAtColumnRow(2, 2, Ele_Ice, 1);
         }, true},
        {"an empty cell", [this] { pool->deletePieces(at(2, 2)); }, false},
        {"outside the match zone", [] { MatchDataPool::MZ_EndColumn = 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown at the end, so this order
        // keeps the calls paired.
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(props->checkEffectEnableAtColumnRow(2, 2), c.accepted);
    }
}

TEST_F(PropTest, RowAndColumnPropsStartAtTheZonesFirstCell) {
    // Columns 0 to 3 are made unhittable, leaving (4, 1) as the only cell that can accept the row
    // prop. Replacing that one too makes the row refuse.
    for (int32_t column = 0; column < 4; ++column) replacePiece(column, 1, PiecesType_CollectA);
    EXPECT_TRUE(props->checkHorPropEnalbeAtRow(1));  // only the last cell passes
    replacePiece(4, 1, PiecesType_CollectB);
    EXPECT_FALSE(props->checkHorPropEnalbeAtRow(1));
    // The aim is kept as the zone's first cell on that line: row 3 gives (0, 3) and column 2 gives
    // (2, 0).
    props->useHorPropAtRow(3);
    EXPECT_EQ(props->horPropTarget(), CoordinateInt(0, 3));
    props->useVerPropAtColumn(2);
    EXPECT_EQ(props->verPropTarget(), CoordinateInt(2, 0));
}

TEST_F(PropTest, AStoredPropFiresOnceInTheNextMatchingFrame) {
    // Has to exist before the prop fires, as it collects the messages sent while it is alive.
    MsgRecorder recorder;
    props->useHammerMatchAtColumnRow(3, 1);
    bool existMatch = false;
    props->handleEliminate(existMatch);
    EXPECT_TRUE(existMatch);
    const auto hits = recorder.all<MsgPiecesMatch>(Msg_PiecesMatch);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->matchWay, MatchWay_HammerProp);
    // A target of (-1, -1) means nothing is stored; firing resets it, which is why the second call
    // finds no prop.
    EXPECT_EQ(props->hammerTarget(), CoordinateInt(-1, -1));
    // Cleared by hand, so that the next call shows that an idle frame leaves the flag false.
    existMatch = false;
    props->handleEliminate(existMatch);
    EXPECT_FALSE(existMatch);
    // A prop stored after a frame with none still fires in the next one.
    props->useVerPropAtColumn(1);
    props->handleEliminate(existMatch);
    EXPECT_TRUE(existMatch);
    EXPECT_EQ(props->verPropTarget(), CoordinateInt(-1, -1));
}

TEST_F(PropTest, TheRandomHitPropReservesNoCellItCouldNotChoose) {
    // The fish targeting offers no cell on this board: nothing is reserved or queued.
    const auto cells = props->useRandomMatchProp();
    for (const auto& cell : cells) EXPECT_TRUE(pool->isValidColumnRow(cell.column, cell.row));
    bool existMatch = false;
    props->handleEliminate(existMatch);
    // The checks hold for any number of cells returned: a match is reported exactly when at least
    // one was chosen, and the delay list is filled under the same condition.
    EXPECT_EQ(existMatch, !cells.empty());
    EXPECT_EQ(control->_effectMatchDelayList.empty(), cells.empty());
}

// ---------------------------------------------------------------- prop hints

class PropHintTest : public PropTest {
protected:
    void mission(MissionTypeEnum type, int32_t target, int32_t progress) {
        pool->missionTargetList.insert_or_assign(type, target);
        pool->missionProgressList.insert_or_assign(type, progress);
    }
    // Builds a new control per call, so a second hint in one test depends only on the pool and the
    // zone.
    int32_t hint() { return PropHintControl(pool).findPosToCompleteMission(); }
};

TEST_F(PropHintTest, CountsTheSingleHitsThatCompleteTheOpenMissions) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        int32_t expected;
    };
    // Lays the elements along row 0 from column 0, one per level given, so {1, 2, 1} puts the
    // level-two element at (1, 0).
    const auto elements = [this](MyElement type, const std::vector<int32_t>& levels) {
        for (std::size_t i = 0; i < levels.size(); ++i) pool->createElementAtColumnRow(static_cast<int32_t>(i), 0, type, levels[i]);
    };
    // The expected value is the number of hits, or 0 when no hint applies. Three level-one ice
    // cells give 3, while a single level-two cell spoils the hint because one hit does not finish
    // it. Five cells are too many for a hint, and a colour mission gives one only with a single
    // piece to go and no other mission open.
    const std::vector<Case> cases{
        {"no open mission", [] {}, 0},
        {"one colour piece to go", [this] { mission(Mission_ColorB, 20, 19); }, 1},
        {"two colour pieces to go", [this] { mission(Mission_ColorB, 20, 18); }, 0},
        {"a colour piece with another mission", [this] {
             mission(Mission_ColorA, 5, 4);
             mission(Mission_Ice, 1, 0);
         }, 0},
        {"three ice cells", [&] {
             mission(Mission_Ice, 3, 0);
             elements(Ele_Ice, {1, 1, 1});
         }, 3},
        {"ice of level two", [&] {
             mission(Mission_Ice, 3, 0);
             elements(Ele_Ice, {1, 2, 1});
         }, 0},
        {"five ice cells", [&] {
             mission(Mission_Ice, 5, 0);
             elements(Ele_Ice, {1, 1, 1, 1, 1});
         }, 0},
        {"the fruit dish beside another mission", [this] {
             mission(Mission_FruitDish, 1, 0);
             mission(Mission_Ice, 1, 0);
         }, 0},
        {"mail has no finder", [this] { mission(Mission_Mail, 1, 0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(hint(), c.expected);
    }
}

TEST_F(PropHintTest, AColourHintPassesOverCellsOutsideTheZone) {
    mission(Mission_ColorE, 10, 9);
    // Only the bottom-left E piece lies in the zone.
    MatchDataPool::MZ_EndColumn = 0;
    MatchDataPool::MZ_EndRow = 0;
    EXPECT_EQ(hint(), 1);
    // Row bounds stay at 0, so the zone becomes the single cell (1, 0). E pieces elsewhere on the
    // board must not count.
    MatchDataPool::MZ_StartColumn = 1;
    MatchDataPool::MZ_EndColumn = 1;
    EXPECT_EQ(hint(), 0);  // (1, 0) holds an A piece
}

TEST_F(PropHintTest, AColourHintScansAZoneAwayFromTheOrigin) {
    // A wide board whose zone is its two rightmost columns; the only E piece of the zone is at (8, 0).
    TearDown();
    // SetUp is not run again, so props stays null here. The hint needs only the pool, and the
    // final reset accepts a null pointer.
    board({"AAAAAAAABB", "AAAAAAAAEB"});
    MatchDataPool::MZ_StartColumn = 8;
    MatchDataPool::MZ_EndColumn = 9;
    MatchDataPool::MZ_StartRow = 0;
    MatchDataPool::MZ_EndRow = 1;
    mission(Mission_ColorE, 10, 9);
    EXPECT_EQ(hint(), 1);
}

TEST_F(PropHintTest, BothCollectMissionsCountEachCollectableOnce) {
    // Collectables one step above their exits; a plain piece sits on each exit.
    for (const int collectables : {2, 3}) {
        SCOPED_TRACE(collectables);
        TearDown();
        SetUp();
        pool->setTotalMoveLine();
        for (int32_t c = 0; c < collectables; ++c) {
            replacePiece(c, 1, PiecesType_CollectA);
            pool->createElementAtColumnRow(c, 0, Ele_CollectOut, 1);
        }
        mission(Mission_CollectA, 1, 0);
        mission(Mission_CollectB, collectables - 1, 0);
        EXPECT_EQ(hint(), collectables);
    }
}

}  // namespace
}  // namespace MatchThree::test
