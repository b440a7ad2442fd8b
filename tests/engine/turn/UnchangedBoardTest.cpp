// The per-frame passes that skip work on an unchanged board: after any write that matters they
// see the board as it is now.

#include <algorithm>
#include <array>
#include <functional>
#include <random>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/BlockStateFields.h"
#include "engine/TestSupport.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

struct ChainWriteCase {
    const char* name;
    // Puts the third cell of the row into a state that keeps it out of the chain...
    std::function<void(MatchDataPool&, const std::shared_ptr<Pieces>&)> block;
    // ...and the one write that lets it join.
    std::function<void(MatchDataPool&, const std::shared_ptr<Pieces>&)> unblock;
};

[[maybe_unused]] void PrintTo(const ChainWriteCase& c, std::ostream* os) { *os << c.name; }

class ChainAfterWriteTest : public TurnTest, public ::testing::WithParamInterface<ChainWriteCase> {};

// With dropping pieces kept out of chains and let in (the pass then watches other counts).
TEST_P(ChainAfterWriteTest, TheChainIsFoundOnTheFirstPassAfterTheWrite) {
    for (const bool dropsJoin : {false, true}) {
        if (dropsJoin && std::string(GetParam().name) == "dropping") continue;
        SCOPED_TRACE(dropsJoin ? "dropping pieces join" : "dropping pieces wait");
        MatchConfig::Cof_NormalMatchWaitDrop = dropsJoin;
        MatchDataPool& level = board({"AAA.C", "BCBCB"});
        const auto third = at(2, 1);
        GetParam().block(level, third);
        // Asked twice, so that the second answer may come from what the first pass remembered.
        ASSERT_FALSE(control->isExistCouldMatchs());
        ASSERT_TRUE(control->checkEnableMatchChain().empty());
        ASSERT_FALSE(control->isExistCouldMatchs());

        GetParam().unblock(level, third);
        EXPECT_TRUE(control->isExistCouldMatchs());
        const auto& chains = control->checkEnableMatchChain();
        ASSERT_EQ(chains.size(), 1u);
        EXPECT_EQ(chains.front()->getPiecesList().size(), 3u);
        TearDown();
    }
}

const std::vector<ChainWriteCase> kChainWrites = {
    {"colour", [](MatchDataPool&, const auto& p) { p->PiecesType = PiecesType_D; },
     [](MatchDataPool&, const auto& p) { p->PiecesType = PiecesType_A; }},
    {"dropping", [](MatchDataPool&, const auto& p) { p->DropState = DropState_Dropping; },
     [](MatchDataPool&, const auto& p) { p->DropState = DropState_None; }},
    {"swapping", [](MatchDataPool&, const auto& p) { p->BeInSwapping = true; },
     [](MatchDataPool&, const auto& p) { p->BeInSwapping = false; }},
    {"matchDisabled", [](MatchDataPool&, const auto& p) { p->NormalMatchEnable = false; },
     [](MatchDataPool&, const auto& p) { p->NormalMatchEnable = true; }},
    {"matching", [](MatchDataPool&, const auto& p) { p->MatchState = MatchState_Matching; },
     [](MatchDataPool&, const auto& p) { p->MatchState = MatchState_None; }},
    // The step between two states away from rest changes no key; the return to rest does.
    {"matchOverThenRest",
     [](MatchDataPool&, const auto& p) {
         p->MatchState = MatchState_Matching;
         p->MatchState = MatchState_MatchOver;
     },
     [](MatchDataPool&, const auto& p) { p->MatchState = MatchState_None; }},
    {"combining", [](MatchDataPool&, const auto& p) { p->BeInCombining = true; },
     [](MatchDataPool&, const auto& p) { p->BeInCombining = false; }},
    {"placed", [](MatchDataPool& level, const auto& p) { level.deletePieces(p); },
     [](MatchDataPool& level, const auto& p) { level.addPiecesAtColumnRow(p, 2, 1); }},
    {"movedIn",
     [](MatchDataPool& level, const auto& p) {
         level.deletePieces(p);
         level.addPiecesAtColumnRow(p, 3, 1);
     },
     [](MatchDataPool& level, const auto& p) { level.performSwap(p, CoordinateInt(2, 1)); }},
    // A new piece's kind is set before it reaches the board, or after it is placed and before any
    // pass has read it: neither write counts for the pass, the placing does.
    {"newPieceSetUpBeforePlacing", [](MatchDataPool& level, const auto& p) { level.deletePieces(p); },
     [](MatchDataPool& level, const auto&) {
         auto fresh = std::make_shared<Pieces>();
         fresh->PiecesType = PiecesType_A;
         level.addPiecesAtColumnRow(fresh, 2, 1);
     }},
    {"newPieceSetUpAfterPlacing", [](MatchDataPool& level, const auto& p) { level.deletePieces(p); },
     [](MatchDataPool& level, const auto&) {
         auto fresh = std::make_shared<Pieces>();
         fresh->PiecesType = PiecesType_D;
         level.addPiecesAtColumnRow(fresh, 2, 1);
         fresh->PiecesType = PiecesType_A;
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryField, ChainAfterWriteTest, ::testing::ValuesIn(kChainWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Chains that wait for a dropping piece are kept while the board changes elsewhere. Once the
// piece lands, the pass enables what a fresh detection finds: each case changes the board while
// the chain waits and names the cells of the chain expected then (none: no chain).
TEST_F(ChainAfterWriteTest, AWaitingChainIsEnabledAsTheBoardIsWhenItsPieceLands) {
    struct WaitCase {
        const char* name;
        std::function<void(MatchDataPool&)> change;
        std::vector<CoordinateInt> chainCells;
    };
    const std::vector<CoordinateInt> row1{{0, 1}, {1, 1}, {2, 1}};
    const std::vector<WaitCase> cases = {
        {"colourElsewhere", [this](MatchDataPool&) { at(3, 0)->PiecesType = PiecesType_D; }, row1},
        {"swapElsewhere", [this](MatchDataPool& level) { level.performSwap(at(3, 0), CoordinateInt(4, 0)); }, row1},
        {"replacedBySameColour",
         [this](MatchDataPool& level) {
             level.deletePieces(at(1, 1));
             place(1, 1, PiecesType_A);
         },
         row1},
        {"lengthened", [this](MatchDataPool&) { at(3, 1)->PiecesType = PiecesType_A; }, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"broken", [this](MatchDataPool&) { at(2, 1)->PiecesType = PiecesType_D; }, {}},
    };
    for (const auto& waitCase : cases) {
        SCOPED_TRACE(waitCase.name);
        MatchConfig::Cof_NormalMatchWaitDrop = true;
        MatchDataPool& level = board({"AAADB", "BCBCE"});
        const auto dropping = at(0, 1);
        dropping->DropState = DropState_Dropping;
        ASSERT_TRUE(control->checkEnableMatchChain().empty());
        waitCase.change(level);
        ASSERT_TRUE(control->checkEnableMatchChain().empty());
        dropping->DropState = DropState_None;
        const auto& chains = control->checkEnableMatchChain();
        ASSERT_EQ(chains.size(), waitCase.chainCells.empty() ? 0u : 1u);
        if (!chains.empty()) {
            std::vector<std::shared_ptr<Pieces>> expected;
            for (const auto& cell : waitCase.chainCells) expected.push_back(at(cell.column, cell.row));
            auto found = chains.front()->getPiecesList();
            const auto byAddress = [](const auto& x, const auto& y) { return x.get() < y.get(); };
            std::sort(expected.begin(), expected.end(), byAddress);
            std::sort(found.begin(), found.end(), byAddress);
            EXPECT_EQ(found, expected);
        }
        TearDown();
    }
}

TEST_F(ChainAfterWriteTest, AForbiddingTopElementAddedToAnUnchangedBoardStopsTheChain) {
    board({"AAA", "BCB"});
    ASSERT_TRUE(control->isExistCouldMatchs());
    auto honey = std::make_shared<ItemBase>(ItemType_None, 1);
    honey->ElementType(Ele_Honey);
    honey->OrderType(OrderType_Top);
    pool->addItemAtColumnRow(honey, 1, 1);
    EXPECT_FALSE(control->isExistCouldMatchs());
    EXPECT_TRUE(control->checkEnableMatchChain().empty());
}

// The final matching's scan for specials to fire: a special kept out of it (or a piece that is
// none yet) is let in by the steps of each case; the scan finds it right after the last step and
// not before. Between the steps the scan runs again, so that it may answer from what it remembered.
TEST_F(ChainAfterWriteTest, TheFinalMatchingFindsASpecialOnTheFirstScanAfterTheWriteThatLetsItIn) {
    using Step = std::function<void(MatchDataPool&, const std::shared_ptr<Pieces>&)>;
    struct ScanCase {
        const char* name;
        Step block;
        std::vector<Step> steps;
    };
    const auto bomb = [](const std::shared_ptr<Pieces>& p) { p->changePiecesEffect(PiecesEffect_Bomb); };
    const std::vector<ScanCase> cases = {
        {"matchingThenAtRest", [&](MatchDataPool&, const auto& p) {
             bomb(p);
             p->MatchState = MatchState_Matching;
         },
         {[](MatchDataPool&, const auto& p) { p->MatchState = MatchState_None; }}},
        {"taggedThenNot", [&](MatchDataPool&, const auto& p) {
             bomb(p);
             p->Tag = 1;
         },
         {[](MatchDataPool&, const auto& p) { p->Tag = 0; }}},
        {"madeSpecialInPlace", [](MatchDataPool&, const auto&) {}, {[&](MatchDataPool&, const auto& p) { bomb(p); }}},
        {"placed", [&](MatchDataPool& level, const auto& p) {
             bomb(p);
             level.deletePieces(p);
         },
         {[](MatchDataPool& level, const auto& p) { level.addPiecesAtColumnRow(p, 1, 0); }}},
        // Moved while matching, it is found in its new cell once it rests.
        {"movedWhileMatching", [&](MatchDataPool&, const auto& p) {
             bomb(p);
             p->MatchState = MatchState_Matching;
         },
         {[](MatchDataPool& level, const auto& p) { level.performSwap(p, CoordinateInt(2, 1)); },
          [](MatchDataPool&, const auto& p) { p->MatchState = MatchState_None; }}},
        // Another special's state changes first: the scan reads the specials again and still finds none.
        {"afterAnotherSpecialRests",
         [&](MatchDataPool& level, const auto& p) {
             bomb(p);
             p->Tag = 1;
             const auto other = level.getPiecesWithPos(3, 1);
             bomb(other);
             other->MatchState = MatchState_Matching;
         },
         {[](MatchDataPool& level, const auto&) { level.getPiecesWithPos(3, 1)->MatchState = MatchState_MatchOver; },
          [](MatchDataPool&, const auto& p) { p->Tag = 0; }}},
    };
    for (const ScanCase& scanCase : cases) {
        SCOPED_TRACE(scanCase.name);
        MatchDataPool& level = board({"ABCD", "BCDA"});
        const auto special = at(1, 0);
        scanCase.block(level, special);
        for (int scan = 0; scan < 2; ++scan) {
            control->checkCouldAutoMatchPiecesIntoWait();
            ASSERT_TRUE(control->couldIntoAutoMatchList.empty());
        }
        for (std::size_t i = 0; i < scanCase.steps.size(); ++i) {
            scanCase.steps[i](level, special);
            control->checkCouldAutoMatchPiecesIntoWait();
            if (i + 1 < scanCase.steps.size()) {
                ASSERT_TRUE(control->couldIntoAutoMatchList.empty()) << "after step " << i;
            }
        }
        EXPECT_EQ(control->couldIntoAutoMatchList, std::vector<std::shared_ptr<Pieces>>{special});
        TearDown();
    }
}

// Run on a fresh thread, where no earlier test's pieces keep the timer walks going.
class MatchTimerTest : public TurnTest {
protected:
    template <typename Body>
    void onOwnThread(Body body) {
        onFreshThread([&] {
            body();
            control.reset();
            pool.reset();
            ObjectCache::exitGame();
        });
    }
    // A board without a chain, left to run until every walk has gone quiet.
    void boardAtRest() {
        board({"ABCD", "BCDA"});
        frames(30);
    }
};

TEST_F(MatchTimerTest, APieceMatchedAfterFramesAtRestStillRunsOutAndLeaves) {
    onOwnThread([&] {
        boardAtRest();
        ASSERT_FALSE(decltype(Pieces::MatchState)::anyAwayFromRest());
        const auto piece = at(1, 0);
        piece->MatchState = MatchState_Matching;
        piece->MatchProcessTime = 0.05f;
        piece->OverToDeleteTime = 0.05f;
        frames(12);
        EXPECT_EQ(at(1, 0), nullptr);
        EXPECT_EQ(piecesOnBoard(), 7);
        // Off the board for good, the matched piece no longer keeps the walk running.
        EXPECT_FALSE(decltype(Pieces::MatchState)::anyAwayFromRest());
    });
}

TEST_F(MatchTimerTest, ASwappedPiecesPreferenceIsDroppedOnceItRestsAfterFramesWithoutAny) {
    onOwnThread([&] {
        boardAtRest();
        ASSERT_FALSE(decltype(Pieces::CombineFirst)::anyAwayFromRest());
        const auto piece = at(3, 0);
        piece->CombineFirst = true;
        control->combieFirstPiecesRecord.push_back(piece->ObjUUID());
        frames(1);
        EXPECT_FALSE(piece->CombineFirst);
    });
}

TEST_F(MatchTimerTest, APieceThatStartsCombiningAfterFramesAtRestStopsOnTime) {
    onOwnThread([&] {
        boardAtRest();
        ASSERT_FALSE(decltype(Pieces::BeInCombining)::anyAwayFromRest());
        const auto piece = at(2, 1);
        piece->piecesIntoCombining();
        ASSERT_TRUE(piece->BeInCombining);
        frames(static_cast<int>(MatchConfig::Cof_PiecesCombineTime * 60.0f) + 2);
        EXPECT_FALSE(piece->BeInCombining);
    });
}

}  // namespace

// The counts behind the skips follow every way a field or a cell changes; a fresh thread starts
// them at zero.
TEST(BlockStateFields, CountedFieldsAwayFromRestAreCountedUntilRestRetirementOrDestruction) {
    onFreshThread([] {
        using Counted = CountedState<MatchState, MatchState_None, struct CountTestTag>;
        {
            Counted field;
            EXPECT_FALSE(Counted::anyAwayFromRest());
            const uint64_t writes = BlockStateWrites::count();
            field = MatchState_Matching;
            EXPECT_TRUE(Counted::anyAwayFromRest());
            EXPECT_GT(BlockStateWrites::count(), writes);
            field = MatchState_MatchOver;
            field.retire();
            EXPECT_FALSE(Counted::anyAwayFromRest());
            field = MatchState_Matching;  // an assignment brings it back
            EXPECT_TRUE(Counted::anyAwayFromRest());
            Counted other;
            other = field;
            field = MatchState_None;
            EXPECT_TRUE(Counted::anyAwayFromRest());
        }
        EXPECT_FALSE(Counted::anyAwayFromRest());
    });
}

// A chain key reads of a counted field only whether it is at rest: its count skips the steps
// between two other values, which the block state writes and the other kinds still count.
TEST(BlockStateFields, TheChainKeyCountGrowsOnlyByWritesToOrFromRest) {
    onFreshThread([] {
        CountedState<MatchState, MatchState_None, struct RestOnlyTestTag, AlsoCounts<ChainKeyKind, AutoMatchKind>> field;
        const auto counts = [] {
            return std::array<uint64_t, 3>{ChainKeyWrites::count(), AutoMatchWrites::count(), BlockStateWrites::count()};
        };
        auto before = counts();
        field = MatchState_Matching;
        EXPECT_EQ(counts(), (std::array<uint64_t, 3>{before[0] + 1, before[1] + 1, before[2] + 1}));
        before = counts();
        field = MatchState_MatchOver;
        EXPECT_EQ(counts(), (std::array<uint64_t, 3>{before[0], before[1] + 1, before[2] + 1}));
        before = counts();
        field = MatchState_None;
        EXPECT_EQ(counts(), (std::array<uint64_t, 3>{before[0] + 1, before[1] + 1, before[2] + 1}));
        before = counts();
        field = MatchState_None;
        EXPECT_EQ(counts(), before);
    });
}

// A field counted for a walk once the walk has read it: the writes before that count only as
// block state writes.
TEST(BlockStateFields, ASeenFieldCountsForItsWalkOnlyAfterTheWalkReadIt) {
    onFreshThread([] {
        SeenWatchedState<PiecesType, ChainKeyKind> field;
        const auto counts = [] { return std::array<uint64_t, 2>{ChainKeyWrites::count(), BlockStateWrites::count()}; };
        auto before = counts();
        field = PiecesType_A;
        EXPECT_EQ(counts(), (std::array<uint64_t, 2>{before[0], before[1] + 1}));
        field.markSeen();
        before = counts();
        field = PiecesType_B;
        EXPECT_EQ(counts(), (std::array<uint64_t, 2>{before[0] + 1, before[1] + 1}));
        before = counts();
        field = PiecesType_B;
        EXPECT_EQ(counts(), before);
    });
}

TEST(MatchItemLayerCounts, EveryWayACellGainsOrLosesAnElementIsCounted) {
    onFreshThread([] {
        const auto top = [] {
            auto item = std::make_shared<ItemBase>(ItemType_None, 1);
            item->OrderType(OrderType_Top);
            return item;
        };
        EXPECT_FALSE(MatchItem::anyTopOrderItem());
        {
            MatchItem cell;
            const auto first = top();
            cell.addItem(first);
            EXPECT_TRUE(MatchItem::anyTopOrderItem());
            cell.addItem(top());  // replaces the first: still one cell
            EXPECT_FALSE(cell.removeItem(first));
            EXPECT_TRUE(MatchItem::anyTopOrderItem());
            cell.removeItem(cell.getTopOrderItem());
            EXPECT_FALSE(MatchItem::anyTopOrderItem());

            cell.addItem(top());
            std::vector<MatchItem::ItemPtr> carried;
            cell.removeAwayWithTransBoard(carried);
            EXPECT_FALSE(MatchItem::anyTopOrderItem());
            cell.addItems(carried);
            cell.onDelete();
            EXPECT_FALSE(MatchItem::anyTopOrderItem());
            EXPECT_FALSE(MatchItem::anyLayeredItem());

            auto bottom = std::make_shared<ItemBase>(ItemType_None, 1);
            bottom->OrderType(OrderType_Bottom);
            cell.addItem(bottom);
            EXPECT_TRUE(MatchItem::anyLayeredItem());
            EXPECT_FALSE(MatchItem::anyTopOrderItem());
            cell.addItem(top());
        }
        EXPECT_FALSE(MatchItem::anyTopOrderItem());
        EXPECT_FALSE(MatchItem::anyLayeredItem());
    });
}

// The chain pass knows a board chainless without detecting when no line or square passes a
// changed cell: along a walk of single colour changes, its answer is always the definition's.
TEST_F(ChainAfterWriteTest, AlongAWalkOfColourChangesEveryChainIsFoundAndNoOther) {
    MatchConfig::Cof_NormalMatchWaitDrop = false;
    for (const int32_t squareRule : {1, 2}) {
        MatchConfig::Cof_MatchSquare = squareRule;
        board({"ABCDAB", "BCDABC", "CDABCD", "DABCDA", "ABCDAB", "BCDABC"});
        const int32_t columns = 6;
        const int32_t rows = 6;
        const auto colourAt = [&](int32_t c, int32_t r) { return static_cast<int32_t>(at(c, r)->PiecesType); };
        const auto chainExists = [&] {
            for (int32_t c = 0; c < columns; ++c) {
                for (int32_t r = 0; r < rows; ++r) {
                    const int32_t colour = colourAt(c, r);
                    if (c + 2 < columns && colourAt(c + 1, r) == colour && colourAt(c + 2, r) == colour) return true;
                    if (r + 2 < rows && colourAt(c, r + 1) == colour && colourAt(c, r + 2) == colour) return true;
                    if (squareRule == 2 && c + 1 < columns && r + 1 < rows && colourAt(c + 1, r) == colour &&
                        colourAt(c, r + 1) == colour && colourAt(c + 1, r + 1) == colour)
                        return true;
                }
            }
            return false;
        };
        std::mt19937 random(static_cast<uint32_t>(squareRule));
        int chainless = 0;
        for (int step = 0; step < 3000; ++step) {
            const auto pieces = at(static_cast<int32_t>(random() % columns), static_cast<int32_t>(random() % rows));
            pieces->PiecesType = static_cast<PiecesType>(PiecesType_A + static_cast<int32_t>(random() % 5));
            const bool expected = chainExists();
            chainless += expected ? 0 : 1;
            ASSERT_EQ(control->isExistCouldMatchs(), expected) << "step " << step;
            ASSERT_EQ(!control->checkEnableMatchChain().empty(), expected) << "step " << step;
        }
        EXPECT_GT(chainless, 300);
        TearDown();
    }
}

TEST_F(ChainAfterWriteTest, ASquareCompletedAtAnyOfItsCornersIsFoundAfterAChainlessPass) {
    MatchConfig::Cof_NormalMatchWaitDrop = false;
    MatchConfig::Cof_MatchSquare = 2;
    // The only chain of this board is the square of A.
    for (const CoordinateInt corner : {CoordinateInt(1, 1), CoordinateInt(2, 1), CoordinateInt(1, 2), CoordinateInt(2, 2)}) {
        SCOPED_TRACE(testing::Message() << "corner " << corner.column << "," << corner.row);
        board({"BCBC", "CAAB", "BAAC", "CBCB"});
        at(corner.column, corner.row)->PiecesType = PiecesType_D;
        ASSERT_FALSE(control->isExistCouldMatchs());
        ASSERT_TRUE(control->checkEnableMatchChain().empty());
        at(corner.column, corner.row)->PiecesType = PiecesType_A;
        EXPECT_TRUE(control->isExistCouldMatchs());
        EXPECT_FALSE(control->checkEnableMatchChain().empty());
        TearDown();
    }
}
