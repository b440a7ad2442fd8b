// Drop model 2: starting moves and cell locks, moving on without stopping, arrival, diagonal
// speed, settling, the global drop lock, spawners, fixed drops and portals.

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/DropControlV2.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// An exact binary step, so lock and delay countdowns land where the numbers say.
constexpr float kStep = 1.0f / 64.0f;

class DropTest : public TurnTest {
protected:
    DropControlV2& drop(const std::vector<std::string>& rows) {
        board(rows);
        return lines();
    }
    // Builds the flow lines of the board as it is now and a fresh drop control.
    DropControlV2& lines() {
        pool->setTotalMoveLine();
        dropControl = std::make_unique<DropControlV2>(pool);
        dropControl->initData();
        return *dropControl;
    }
    std::shared_ptr<ItemPiecesCreate> spawner(int32_t column, int32_t row) {
        return std::dynamic_pointer_cast<ItemPiecesCreate>(
            pool->createElementAtColumnRow(column, row, Ele_PiecesCreate, DropElementType_Pieces));
    }
    // Steps until the piece stands still, at most the given number of steps.
    int stepsUntilResting(const std::shared_ptr<Pieces>& pieces, int limit) {
        for (int i = 1; i <= limit; ++i) {
            dropControl->update(kStep);
            if (pieces->DropState == DropState_None) return i;
        }
        return -1;
    }

    std::unique_ptr<DropControlV2> dropControl;
};

}  // namespace

TEST_F(DropTest, OnlyThePieceAboveAGapStartsAndTheNextFollowsWhenItsCellLockEnds) {
    auto& model = drop({"A", "B", "C", "."});
    const auto b = at(0, 2);
    const auto c = at(0, 1);
    model.update(kStep);
    EXPECT_EQ(c->DropState, DropState_Dropping);
    EXPECT_EQ(at(0, 0), c);
    EXPECT_EQ(b->DropState, DropState_None);
    EXPECT_TRUE(pool->getExistStateAtColumnRow(0, 1, ChessBoardState_ForbidFill));
    // 0.045 s of lock: still held after two more steps, released in the third (0.047 s later).
    model.update(kStep);
    model.update(kStep);
    EXPECT_EQ(b->DropState, DropState_None);
    model.update(kStep);
    EXPECT_EQ(b->DropState, DropState_Dropping);
    EXPECT_EQ(at(0, 1), b);
}

TEST_F(DropTest, APieceArrivingAboveAnotherGapMovesOnKeepingItsSpeedAndLeavingNoLock) {
    MatchConfig::Cof_VerticalDropSpeedStart = 10.0f;
    MatchConfig::Cof_VerticalDropMaxSpeed = 10.0f;
    auto& model = drop({"B", ".", "."});
    const auto b = at(0, 2);
    model.update(kStep);
    // Nothing feeds the bottom cell in the first step: its source is empty.
    EXPECT_EQ(at(0, 1), b);
    EXPECT_EQ(at(0, 0), nullptr);
    int guard = 0;
    while (at(0, 1) == b && ++guard < 100) model.update(kStep);
    EXPECT_EQ(at(0, 0), b);
    EXPECT_EQ(b->DropState, DropState_Dropping);
    EXPECT_FLOAT_EQ(b->MoveSpeed, 10.0f);
    EXPECT_FALSE(pool->getExistStateAtColumnRow(0, 1, ChessBoardState_ForbidFill));
}

TEST_F(DropTest, ArrivalSnapsToTheCentreWhenPassingOrWithinFourTenthsOfTheStep) {
    struct Case {
        float leftAfterMove;  // negative: passed the centre
        float moveDis;
        bool arrives;
    };
    for (const Case c : {Case{-0.1f, 0.2f, true}, Case{0.02f, 0.08f, true}, Case{0.05f, 0.08f, false}}) {
        auto& model = drop({"A", "."});
        const auto pieces = at(0, 1);
        model.piecesStartingMove(pieces, CoordinateInt(0, -1));
        const MatchVec2 centre = pool->pointForColumnRow(0, 1);
        pieces->CurrentPos = MatchVec2(centre.x, centre.y + c.leftAfterMove);
        model.checkMovingPiecesArriveTargetPos(*pieces, c.moveDis);
        EXPECT_EQ(pieces->ArriveTargetPos, c.arrives);
        if (c.arrives) {
            EXPECT_FLOAT_EQ(pieces->CurrentPos.y, centre.y);
        }
        TearDown();
    }
}

TEST_F(DropTest, ADiagonalMoveCoversTheSamePathLengthPerSecond) {
    MatchConfig::Cof_VerticalDropSpeedUp = 0.0f;
    auto& model = drop({"A.", ".."});
    const auto pieces = at(0, 1);
    const MatchVec2 start = pieces->CurrentPos;
    // Heading for the cell below and to the right.
    pool->_chessBoard(0, 1).reset();
    pool->_chessBoard(1, 0) = pieces;
    pieces->Column = 1;
    pieces->Row = 0;
    model.piecesStartingMove(pieces, CoordinateInt(1, -1));
    model.updatePiecesMove(0.5f);
    const float expected = MatchConfig::Cof_VerticalDropSpeedStart * 0.5f / 1.4142135f;
    EXPECT_FLOAT_EQ(pieces->CurrentPos.x - start.x, expected);
    EXPECT_FLOAT_EQ(start.y - pieces->CurrentPos.y, expected);
}

TEST_F(DropTest, TheBoardSettlesOnlyTheDropOverDelayAfterTheLastPieceStopped) {
    MatchConfig::Cof_VerticalDropSpeedStart = 100.0f;
    MatchConfig::Cof_VerticalDropMaxSpeed = 100.0f;
    MatchConfig::Cof_Time_DropOverDelay = 0.25f;
    auto& model = drop({"A", "."});
    const auto pieces = at(0, 1);
    ASSERT_GT(stepsUntilResting(pieces, 10), 0);
    EXPECT_TRUE(pieces->MovedOverJust);
    EXPECT_FALSE(model.handleComplete());
    int settleSteps = 0;
    while (!model.handleComplete() && ++settleSteps < 100) model.update(kStep);
    // 0.25 s at 1/64 s a step: the countdown drops to 0.001 or below in the 16th step.
    EXPECT_EQ(settleSteps, 16);
    EXPECT_FALSE(pieces->MovedOverJust);
}

TEST_F(DropTest, StoppedPiecesLeaveTheMovingListInOrderAndOnlyThoseNotMatchingAreNotedAsJustMovedOver) {
    auto& model = drop({"A", "B", "C", "D", "E"});
    std::vector<std::shared_ptr<Pieces>> pieces;
    for (int32_t row = 0; row < 5; ++row) {
        pieces.push_back(at(0, row));
        model.piecesStartingMove(pieces.back(), CoordinateInt(0, -1));
    }
    // Arrived: the second (free) and the fourth (matching); the others go on.
    pieces[1]->ArriveTargetPos = true;
    pieces[3]->ArriveTargetPos = true;
    pieces[3]->MatchState = MatchState_Matching;
    model.checkPiecesOverMove(kStep);
    EXPECT_EQ(model.recordMovingList, (std::vector{pieces[0], pieces[2], pieces[4]}));
    EXPECT_EQ(model.recordMovedOverJustList, (std::vector{pieces[1]}));
    for (const int stopped : {1, 3}) {
        EXPECT_EQ(pieces[stopped]->DropState, DropState_None);
        EXPECT_TRUE(pieces[stopped]->MovedOverJust);
    }
    EXPECT_EQ(pieces[2]->DropState, DropState_Dropping);
}

TEST_F(DropTest, WhileTheGlobalDropLockIsHeldMovingPiecesLandButNothingRefills) {
    MatchConfig::Cof_VerticalDropSpeedStart = 100.0f;
    MatchConfig::Cof_VerticalDropMaxSpeed = 100.0f;
    board({".", "A", "."});
    spawner(0, 2);
    lines();
    const auto a = at(0, 1);
    dropControl->update(kStep);
    ASSERT_EQ(a->DropState, DropState_Dropping);
    pool->increaseGlobalDropLock();
    for (int i = 0; i < 20; ++i) dropControl->update(kStep);
    EXPECT_EQ(a->DropState, DropState_None);
    EXPECT_EQ(at(0, 1), nullptr);
    EXPECT_FALSE(dropControl->handleComplete());
    pool->decreaseGlobalDropLock();
    dropControl->update(kStep);
    EXPECT_NE(at(0, 1), nullptr);
}

TEST_F(DropTest, SpawnersRefillAlongTheFlowLineAndServeTheirFixedDropsFirst) {
    board({".", "A"});
    auto top = spawner(0, 1);
    lines();
    pool->deletePieces(at(0, 1));
    pool->fixedDropOutDataList.insert_or_assign(MatchDataPool::getEncodeColumnRow(0, 1),
                                                std::vector<std::pair<PiecesType, PiecesEffectType>>{
                                                    {static_cast<PiecesType>(3), PiecesEffect_Bomb}});
    dropControl->update(kStep);
    const auto created = at(0, 1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->PiecesType, PiecesType_None);  // a bomb loses its colour when specials have none
    EXPECT_EQ(created->getEffectType(), PiecesEffect_Bomb);
    EXPECT_EQ(created->DropState, DropState_Dropping);
    // It enters from the cell above the spawner.
    EXPECT_FLOAT_EQ(created->CurrentPos.y, pool->pointForColumnRow(0, 2).y);
    EXPECT_EQ(top->totalDropCount, 1);
    EXPECT_EQ(pool->fixedDropOutDataList.size(), 0u);
}

TEST_F(DropTest, ASpawnerFedByAnEmptyPassableCellCreatesNothing) {
    struct Case {
        int32_t spawnerRow;
        bool creates;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        drop({".", "."});
        spawner(0, c.spawnerRow);
        lines();
        dropControl->update(kStep);
        EXPECT_EQ(at(0, c.spawnerRow) != nullptr, c.creates);
        TearDown();
    }
}

TEST_F(DropTest, APiecePassingAPortalStartsBeforeTheExitWhileACopyLeavesTheEntrance) {
    MatchConfig::Cof_VerticalDropSpeedStart = 2.0f;
    MatchConfig::Cof_VerticalDropMaxSpeed = 2.0f;
    // Entrance at the bottom of the left column, exit at the top of the right column.
    board({"..", "A."});
    auto entrance = std::make_shared<ItemTransmit>(0, 0, 1, 1, TransmitType_In);
    auto exit = std::make_shared<ItemTransmit>(1, 1, 0, 0, TransmitType_Out);
    pool->addItemAtColumnRow(entrance, 0, 0);
    pool->addItemAtColumnRow(exit, 1, 1);
    pool->recordElement(entrance);
    pool->recordElement(exit);
    auto& model = lines();
    const auto a = at(0, 0);
    MsgRecorder recorder;
    model.update(kStep);
    ASSERT_EQ(at(1, 1), a);
    EXPECT_EQ(recorder.count(Msg_TransmitStart), 1);
    ASSERT_EQ(pool->transmitCopyList.size(), 1u);
    const auto copy = std::static_pointer_cast<Pieces>(pool->transmitCopyList.front());
    EXPECT_EQ(copy->MirroringPieces, a);
    EXPECT_EQ(copy->Column, 0);
    EXPECT_EQ(copy->Row, -1);
    int steps = 0;
    while (!pool->transmitCopyList.empty() && ++steps < 200) model.update(kStep);
    EXPECT_EQ(recorder.count(Msg_TransmitOver), 1);
    // The copy ends in the step the piece reaches the exit's centre.
    EXPECT_FLOAT_EQ(a->CurrentPos.y, pool->pointForColumnRow(1, 1).y);
}

TEST_F(DropTest, ASourceThatNamesNoCellIsSkipped) {
    auto& model = drop({"."});
    // A portal exit whose entrance was never placed: its only source is (-1, -1).
    pool->_tiles(0, 0)->ExistTransmitOut = true;
    pool->_tiles(0, 0)->PartnerTransmitInPos = CoordinateInt(-1, -1);
    pool->ExistFenceThisRound = true;
    model.update(kStep);
    EXPECT_EQ(piecesOnBoard(), 0);
    EXPECT_TRUE(model.handleComplete());
}

TEST_F(DropTest, ASpawnerDropsNothingItCannotNameAndNothingWithoutAColourToDraw) {
    struct Case {
        const char* name;
        int32_t fixedPosition;  // 0: none queued
        bool coloursEnabled;
        bool creates;
    };
    for (const Case& c : {Case{"FixedDropOutsideTheColourOrder", 99, true, true}, Case{"NoColourEnabled", 0, false, false}}) {
        SCOPED_TRACE(c.name);
        board({"."});
        spawner(0, 0);
        lines();
        if (c.fixedPosition > 0)
            pool->fixedDropOutDataList.insert_or_assign(
                MatchDataPool::getEncodeColumnRow(0, 0),
                std::vector<std::pair<PiecesType, PiecesEffectType>>{{static_cast<PiecesType>(c.fixedPosition), PiecesEffect_None}});
        if (!c.coloursEnabled)
            for (PiecesType type : pool->NormalPiecesTypeOrder) pool->normalPiecesTypeEnable.insert_or_assign(type, false);
        dropControl->update(kStep);
        const auto created = at(0, 0);
        EXPECT_EQ(created != nullptr, c.creates);
        if (created) {
            EXPECT_TRUE(created->isBaseColorTypePieces());
        }
        TearDown();
    }
}

// A gap whose line starts without a spawner takes a piece sliding in diagonally; while a spawner
// stands at the start the line is left to it, also when it has nothing to drop.
TEST_F(DropTest, AnUnfedGapTakesASlidingPieceOnceNoSpawnerStandsAtItsLineStart) {
    board({"A.", "B."});
    auto top = spawner(1, 1);
    lines();
    for (PiecesType type : pool->NormalPiecesTypeOrder) pool->normalPiecesTypeEnable.insert_or_assign(type, false);
    const auto a = at(0, 1);
    dropControl->update(kStep);
    dropControl->update(kStep);
    EXPECT_EQ(at(0, 1), a);
    EXPECT_EQ(at(1, 0), nullptr);

    pool->_items(1, 1)->removeItem(top);
    pool->removeElementRecord(top);
    dropControl->update(kStep);
    EXPECT_EQ(at(1, 0), a);
    EXPECT_EQ(a->MoveDirection, CoordinateInt(1, -1));
    EXPECT_EQ(at(0, 1), nullptr);
}

// The walks skip a frame in which nothing they read has changed since a walk that moved nothing:
// every kind of change that can let a piece move must end the skipping.
TEST_F(DropTest, AfterAWalkThatMovedNothingAnyChangeThatFreesThePieceMovesIt) {
    struct Case {
        const char* name;
        std::function<void(Pieces&)> hold;
        std::function<void(Pieces&)> release;
    };
    const Case cases[] = {
        {"drop lock", [](Pieces& p) { p.increaseDropLock(1); }, [](Pieces& p) { p.decreaseDropLock(1); }},
        {"swapping", [](Pieces& p) { p.BeInSwapping = true; }, [](Pieces& p) { p.BeInSwapping = false; }},
        {"matching", [](Pieces& p) { p.MatchState = MatchState_Matching; }, [](Pieces& p) { p.MatchState = MatchState_None; }},
        {"combining", [](Pieces& p) { p.BeInCombining = true; }, [](Pieces& p) { p.BeInCombining = false; }},
        {"not arrived",
         [](Pieces& p) {
             p.DropState = DropState_Dropping;
             p.ArriveTargetPos = false;
         },
         [](Pieces& p) { p.ArriveTargetPos = true; }},
        {"target closed", [this](Pieces&) { pool->increaseStateAtColumnRow(0, 0, ChessBoardState_ForbidFill); },
         [this](Pieces&) { pool->decreaseStateAtColumnRow(0, 0, ChessBoardState_ForbidFill); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& model = drop({"A", "."});
        const auto a = at(0, 1);
        c.hold(*a);
        for (int i = 0; i < 3; ++i) model.checkPiecesMove();
        ASSERT_EQ(at(0, 1), a);
        c.release(*a);
        model.checkPiecesMove();
        EXPECT_EQ(at(0, 0), a);
        TearDown();
    }
    // A piece put into the empty source cell.
    auto& model = drop({".", "."});
    for (int i = 0; i < 3; ++i) model.checkPiecesMove();
    place(0, 1, PiecesType_B);
    const auto b = at(0, 1);
    model.checkPiecesMove();
    EXPECT_EQ(at(0, 0), b);
}

TEST_F(DropTest, ASkippedWalkDrawsAsManyNumbersAsTheWalkItStandsFor) {
    // The walks draw (the line order, each fill source, the slide directions); the held piece
    // moves nowhere.
    const auto drawAfter = [&](bool forceWalk) {
        auto& model = drop({"A.", ".."});
        at(0, 1)->increaseDropLock(1);
        pool->setChessBoardSeed(7);
        model.checkPiecesMove();
        const uint64_t before = MatchDataPool::boardDrawCount();
        // A write that changes nothing the walk reads back: two state writes, the same value.
        if (forceWalk) {
            at(0, 1)->Tag = 1;
            at(0, 1)->Tag = 0;
        }
        model.checkPiecesMove();
        const uint64_t draws = MatchDataPool::boardDrawCount() - before;
        const int32_t next = MatchDataPool::Random();
        TearDown();
        return std::pair{draws, next};
    };
    const auto walked = drawAfter(true);
    const auto skipped = drawAfter(false);
    EXPECT_GT(walked.first, 0u);
    EXPECT_EQ(skipped, walked);
}
