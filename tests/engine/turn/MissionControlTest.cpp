// Mission credits and statistics: pieces, chains, double boxes, gifts, board elements by kind,
// and the busy wait after each credit.

#include <gtest/gtest.h>

#include <memory>

#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemDoubleBox.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceCake.h"
#include "engine/elements/kinds/ItemWhiteChoc.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MissionControl.h"

namespace MatchThree::test {
namespace {

// Drives MissionControl directly against a pool whose 9x9 item grid starts with a fresh MatchItem
// in each cell. A test registers the missions it needs, reports a hit, then reads the outcome from
// the state the pool shares with the controller: progress, statistics and the list of posted
// records. Targets go in before the hit, because credit is worked out from the target and progress
// stored at that moment. The pool is declared ahead of the controller since members are built in
// that order, and the controller is constructed from it.
struct MissionFixture {
    MissionFixture() {
        pool->_items.create(9, 9);
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) pool->_items(c, r) = std::make_shared<MatchItem>();
    }
    ~MissionFixture() { ObjectCache::exitGame(); }

    // Writes both lists, so a mission under test has a progress entry as well as a target;
    // overwriting also lets a test start partway, such as 4 of 5.
    void target(MissionTypeEnum mission, int32_t count, int32_t progress = 0) {
        pool->missionTargetList.insert_or_assign(mission, count);
        pool->missionProgressList.insert_or_assign(mission, progress);
    }
    // Dereferences the lookup unchecked, so the mission must have been registered through target()
    // first.
    int32_t progress(MissionTypeEnum mission) const { return *pool->missionProgressList.get(mission); }
    // A statistic that was never counted has no entry and reads as 0, which lets tests check that
    // nothing was recorded.
    int32_t statistic(StatisticTypeEnum type) const {
        const int32_t* n = pool->statisticList.get(type);
        return n ? *n : 0;
    }

    std::shared_ptr<MatchDataPool> pool = std::make_shared<MatchDataPool>();
    MissionControl missions{pool};
};

std::shared_ptr<Pieces> piecesAt(int32_t column, int32_t row, PiecesType type = PiecesType_A) {
    auto pieces = std::make_shared<Pieces>();
    pieces->PiecesType = type;
    pieces->Column = column;
    pieces->Row = row;
    return pieces;
}

TEST(MissionControl, PieceOnADoubleBoxCreditsTwoButNeverPastTheTarget) {
    MissionFixture f;
    f.target(Mission_ColorA, 3);
    // The box lies under the piece's cell and doubles the credit: progress goes 0 to 2, then 2 + 2
    // would be 4 but is cut to the target of 3, so the second record carries a count of 1. The
    // third call finds the mission full and returns false. The statistic rises by one per call,
    // box or not, and so also reaches 3.
    f.pool->_items(2, 2)->addItem(std::make_shared<ItemDoubleBox>(2, 2));
    EXPECT_TRUE(f.missions.completeNormalPiecesCollectMission(piecesAt(2, 2), nullptr, 0));
    EXPECT_EQ(f.progress(Mission_ColorA), 2);
    EXPECT_TRUE(f.missions.completeNormalPiecesCollectMission(piecesAt(2, 2), nullptr, 0));
    EXPECT_EQ(f.progress(Mission_ColorA), 3);
    ASSERT_EQ(f.pool->missionRecordList.size(), 2u);
    EXPECT_EQ(f.pool->missionRecordList[1]->missionUnitList[0].count, 1);
    EXPECT_FALSE(f.missions.completeNormalPiecesCollectMission(piecesAt(2, 2), nullptr, 0));
    EXPECT_EQ(f.statistic(Statistic_PiecesA), 3) << "the statistic counts past the target";
}

TEST(MissionControl, ChainOneShortCreditsOneUnitAtTheNewSpecial) {
    MissionFixture f;
    // With 4 of 5 already collected, a chain of four has room for one credit only.
    f.target(Mission_ColorA, 5, 4);
    auto chain = std::make_shared<MatchChain>();
    for (int i = 0; i < 4; ++i) chain->addPieces(piecesAt(i, 1));
    // The single remaining unit is reported at this piece, in column 2, rather than at the chain's
    // first piece in column 0.
    chain->CombineEffectPieces = chain->getPiecesList()[2];
    f.missions.completeNormalPiecesCollectMissionWithChain(*chain);
    ASSERT_EQ(f.pool->missionRecordList.size(), 1u);
    const auto& record = *f.pool->missionRecordList[0];
    EXPECT_TRUE(record.isPiecesCombine);
    ASSERT_EQ(record.missionUnitList.size(), 1u);
    EXPECT_EQ(record.missionUnitList[0].count, 1);
    EXPECT_EQ(record.missionUnitList[0].column, 2);
    EXPECT_EQ(f.progress(Mission_ColorA), 5);

    // The mission is now at 5 of 5, so a further chain yields no units and the record count stays
    // at one.
    auto another = std::make_shared<MatchChain>();
    for (int i = 0; i < 3; ++i) another->addPieces(piecesAt(i, 5));
    f.missions.completeNormalPiecesCollectMissionWithChain(*another);
    EXPECT_EQ(f.pool->missionRecordList.size(), 1u) << "an empty record goes back unposted";
}

TEST(MissionControl, GiftPieceCountsNothing) {
    MissionFixture f;
    f.target(Mission_ColorA, 5);
    auto gift = piecesAt(1, 1);
    // The effect alone decides here: the piece is still of kind A, yet neither the mission nor the
    // statistic moves.
    gift->changePiecesEffect(PiecesEffect_Gift);
    EXPECT_FALSE(f.missions.completeNormalPiecesCollectMission(gift, nullptr, 0));
    EXPECT_EQ(f.progress(Mission_ColorA), 0);
    EXPECT_EQ(f.statistic(Statistic_PiecesA), 0);
}

TEST(MissionControl, ElementHitsCreditByKindAndWhatIsLeft) {
    struct Case {
        const char* name;
        std::shared_ptr<ItemBase> item;
        // Each item is built at its level before the hit and lowered to this level before it is
        // reported, since the credit depends on what is left. A fly going from 3 to 2 credits the
        // second-level mission, while going from 2 to 1 or from 1 to 0 credits the first-level
        // one.
        int32_t levelAfter;
        MissionTypeEnum mission;
        int32_t credited;
    };
    const Case cases[] = {
        {"chocolate still standing", std::make_shared<ItemChocolate>(2), 1, Mission_Chocolate, 1},
        {"white chocolate still standing", std::make_shared<ItemWhiteChoc>(2), 1, Mission_Chocolate, 0},
        {"white chocolate gone", std::make_shared<ItemWhiteChoc>(1), 0, Mission_Chocolate, 1},
        {"ice still standing", std::make_shared<ItemIceCake>(2), 1, Mission_Ice, 0},
        {"ice gone", std::make_shared<ItemIceCake>(1), 0, Mission_Ice, 1},
        {"fly left at level 2", std::make_shared<ItemFly>(3), 2, Mission_SecondLevelFly, 1},
        {"fly left at level 1", std::make_shared<ItemFly>(2), 1, Mission_FirstLevelFly, 1},
        {"fly gone", std::make_shared<ItemFly>(1), 0, Mission_FirstLevelFly, 1},
    };
    for (const auto& c : cases) {
        MissionFixture f;
        f.target(c.mission, 10);
        c.item->ItemLevel(c.levelAfter);
        f.missions.completeItemMatchMission(c.item, 3, 3, 1);
        EXPECT_EQ(f.progress(c.mission), c.credited) << c.name;
        // A hit without credit must post no record either, so the record count equals the credit
        // of 0 or 1.
        EXPECT_EQ(f.pool->missionRecordList.size(), static_cast<std::size_t>(c.credited)) << c.name;
    }
}

TEST(MissionControl, EveryCreditKeepsTheBoardBusyForTheConfiguredWait) {
    onFreshThread([] {
        MissionFixture f;
        f.target(Mission_ColorA, 10);
        f.target(Mission_ColorB, 10);
        // Only B gets its own wait; A has none set here and falls back to the default. For B, 0.3
        // seconds is still short of 0.5, and the second step brings the total to 0.6.
        MatchConfig::Cof_CompleteMissionDelayTimeInfo.insert_or_assign(Mission_ColorB, 0.5f);
        EXPECT_TRUE(f.missions.handleComplete());
        f.missions.completeNormalPiecesCollectMission(piecesAt(0, 0), nullptr, 0);
        EXPECT_FALSE(f.missions.handleComplete());
        f.missions.update(0.1f);
        EXPECT_FALSE(f.missions.handleComplete());
        f.missions.update(0.1f);
        EXPECT_TRUE(f.missions.handleComplete()) << "the default wait is 0.2 seconds";
        f.missions.completeNormalPiecesCollectMission(piecesAt(0, 0, PiecesType_B), nullptr, 0);
        f.missions.update(0.3f);
        EXPECT_FALSE(f.missions.handleComplete()) << "a mission's own wait";
        f.missions.update(0.3f);
        EXPECT_TRUE(f.missions.handleComplete());
    });
}

TEST(MissionControl, SpecialSwapCountsItsStatisticEvenWithoutAMission) {
    MissionFixture f;
    // No target is registered, so the swap shows up in the statistic alone and posts no record.
    f.missions.completeFixedTypeMission(Mission_SwapBombBomb, 1, 1);
    EXPECT_EQ(f.statistic(Statistic_WrapWithWrap), 1);
    EXPECT_TRUE(f.pool->missionRecordList.empty());
}

}  // namespace
}  // namespace MatchThree::test
