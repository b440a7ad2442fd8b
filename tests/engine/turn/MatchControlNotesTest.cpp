// The match control notes where its own writes went (the cells of the pieces it hits, the cells of
// the pieces whose chain-key fields it writes) so that its per-frame passes can look there alone.
// The passes must still see every write made elsewhere, and follow a noted piece that moved.

#include <functional>
#include <memory>

#include "engine/foundation/MatchInfoDef.h"
#include "engine/TestSupport.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

class MatchControlNotesTest : public TurnTest {
protected:
    std::shared_ptr<MatchInfoDef> normalHit() const { return std::make_shared<MatchInfoDef>(MatchType_Normal, MatchWay_Normal); }
};

// Run on a fresh thread, where no earlier test's pieces keep the timer walks going.
TEST_F(MatchControlNotesTest, EveryPieceWithARunningTimerRunsOutAndLeaves) {
    struct TimerCase {
        const char* name;
        // Starts the timers after frames at rest; gives the cells that must be empty in the end.
        std::function<std::vector<CoordinateInt>()> start;
    };
    const std::vector<TimerCase> cases = {
        {"hitAlone",
         [this] {
             control->tryMakePiecesMatch(at(0, 0), normalHit());
             return std::vector<CoordinateInt>{{0, 0}};
         }},
        // A timer started without a hit: the hit's note does not cover it.
        {"hitAndSetElsewhere",
         [this] {
             control->tryMakePiecesMatch(at(0, 0), normalHit());
             const auto other = at(2, 1);
             other->MatchState = MatchState_Matching;
             other->MatchProcessTime = 0.05f;
             other->OverToDeleteTime = 0.05f;
             return std::vector<CoordinateInt>{{0, 0}, {2, 1}};
         }},
        // The hit piece leaves the cell it was hit in before its timer runs out.
        {"hitThenMoved",
         [this] {
             const auto hit = at(0, 1);
             control->tryMakePiecesMatch(hit, normalHit());
             pool->performSwap(hit, CoordinateInt(3, 1));
             return std::vector<CoordinateInt>{{3, 1}};
         }},
    };
    for (const auto& timerCase : cases) {
        SCOPED_TRACE(timerCase.name);
        onFreshThread([&] {
            board({"ABC.", "BCDA"});
            frames(30);
            ASSERT_FALSE(decltype(Pieces::MatchState)::anyAwayFromRest());
            const auto emptied = timerCase.start();
            const int before = piecesOnBoard();
            frames(300);
            for (const auto& cell : emptied) EXPECT_EQ(at(cell.column, cell.row), nullptr) << cell.column << "," << cell.row;
            EXPECT_EQ(piecesOnBoard(), before - static_cast<int>(emptied.size()));
            EXPECT_FALSE(decltype(Pieces::MatchState)::anyAwayFromRest());
            control.reset();
            pool.reset();
            ObjectCache::exitGame();
        });
    }
}

TEST_F(MatchControlNotesTest, TheChainsCombiningPieceAndOneSetCombiningElsewhereBothStopOnTime) {
    onFreshThread([&] {
        using Combining = decltype(Pieces::BeInCombining);
        board({"AAAAB", "BCBCD"});
        frames(1);
        // The chain of four chose the piece that becomes its special.
        ASSERT_EQ(Combining::countAwayFromRest(), 1);
        const auto other = at(4, 0);
        other->piecesIntoCombining();
        frames(static_cast<int>(MatchConfig::Cof_PiecesCombineTime * 60.0f) + 2);
        EXPECT_FALSE(other->BeInCombining);
        EXPECT_FALSE(Combining::anyAwayFromRest());
        control.reset();
        pool.reset();
        ObjectCache::exitGame();
    });
}

// The third cell of the row is kept out of the chain, the keys are read, and then the control's
// own write lets it join, or another write does beside one of the control's own.
TEST_F(MatchControlNotesTest, TheChainIsFoundAfterTheControlsOwnWritesAndOthers) {
    struct KeyCase {
        const char* name;
        std::function<void(const std::shared_ptr<Pieces>&)> block;
        std::function<void(const std::shared_ptr<Pieces>&)> unblock;
    };
    const std::vector<KeyCase> cases = {
        {"combiningEndsInTheControl",
         [](const auto& third) {
             third->BeInCombining = true;
             third->CombineRemainTime = 0.05f;
         },
         [this](const auto&) { control->updatePiecesCombineState(0.1f); }},
        {"unblockedElsewhereBesideAHit", [](const auto& third) { third->NormalMatchEnable = false; },
         [this](const auto& third) {
             control->tryMakePiecesMatch(at(4, 0), normalHit());
             third->NormalMatchEnable = true;
         }},
    };
    for (const auto& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        MatchConfig::Cof_NormalMatchWaitDrop = true;
        board({"AAA.C", "BCBCB"});
        const auto third = at(2, 1);
        keyCase.block(third);
        ASSERT_FALSE(control->isExistCouldMatchs());
        ASSERT_TRUE(control->checkEnableMatchChain().empty());

        keyCase.unblock(third);
        EXPECT_TRUE(control->isExistCouldMatchs());
        const auto& chains = control->checkEnableMatchChain();
        ASSERT_EQ(chains.size(), 1u);
        EXPECT_EQ(chains.front()->getPiecesList().size(), 3u);
        TearDown();
    }
}

}  // namespace
