/*
 * Checks a cache that lends out mission records and pieces and takes them back for reuse. A spawn
 * hands out a returned object first, put back to its initial state, and makes a new one when none
 * waits; a despawn puts the object in the waiting list. The cache is one shared instance, so the
 * fixture drops it around each test with exitGame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/MatchUUIDCreator.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"

using namespace MatchThree;

namespace {

class ObjectCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectCache::exitGame(); }
    void TearDown() override { ObjectCache::exitGame(); }
};

// Records come back in the order of their return. Had the double return queued the first record
// twice, the third spawn would hand it out again while it is in use.
TEST_F(ObjectCacheTest, ReturnedMissionRecordsAreHandedOutAgainResetAndInOrder) {
    ObjectCache& cache = ObjectCache::INS();
    auto first = cache.recordMissionSpawn();
    auto second = cache.recordMissionSpawn();
    ASSERT_NE(first, second);
    first->isPiecesCombine = true;
    first->increaseMissionUnit(MissionUnit(Mission_ColorA, 1, 2, 3));

    cache.recordMissionDeSpawn(first);
    cache.recordMissionDeSpawn(second);
    cache.recordMissionDeSpawn(first);  // a second return of the same record is ignored

    auto again = cache.recordMissionSpawn();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->isPiecesCombine);
    EXPECT_TRUE(again->isEmpty());
    EXPECT_EQ(cache.recordMissionSpawn(), second);
    auto fresh = cache.recordMissionSpawn();
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
}

TEST_F(ObjectCacheTest, ReturnedPiecesComeBackResetWithANewId) {
    ObjectCache& cache = ObjectCache::INS();
    auto piece = cache.piecesSpawn();
    piece->setUUID();
    const uint64_t firstId = piece->ObjUUID();
    piece->PiecesType = PiecesType_B;

    cache.piecesDespawn(piece);
    cache.piecesDespawn(piece);
    EXPECT_TRUE(cache.piecesSpawnedList.empty());
    ASSERT_EQ(cache.piecesDespawnedList.size(), 1u);

    // No setUUID call follows: a reused piece already carries a fresh id, so a lookup by the old
    // id cannot find it under its new role.
    auto again = cache.piecesSpawn();
    EXPECT_EQ(again, piece);
    EXPECT_EQ(again->PiecesType, PiecesType_None);
    EXPECT_NE(again->ObjUUID(), firstId);
    EXPECT_NE(again->ObjUUID(), 0u);
    EXPECT_NE(cache.piecesSpawn(), piece);  // nothing is waiting: a new piece
    EXPECT_EQ(cache.piecesSpawnedList.size(), 2u);
}

TEST_F(ObjectCacheTest, ExitGameDropsTheCacheAndItsReusedMessages) {
    ObjectCache& cache = ObjectCache::INS();
    // Weak pointers watch the messages without keeping them alive, so they expire only if the
    // cache held the last owner.
    const std::weak_ptr<MsgPiecesDrop> oldDrop = cache._MsgPiecesDrop;
    const std::weak_ptr<MsgStepConsume> oldStep = cache._MsgStepConsume;
    // Held by the test until the end, so a new record cannot get the same address and the
    // comparison below means something.
    auto record = cache.recordMissionSpawn();
    cache.recordMissionDeSpawn(record);
    cache.PiecesTypeList().push_back(PiecesType_A);

    ObjectCache::exitGame();
    // Asked for again, because the earlier reference belongs to the dropped instance.
    ObjectCache& next = ObjectCache::INS();
    EXPECT_TRUE(oldDrop.expired());
    EXPECT_TRUE(oldStep.expired());
    EXPECT_NE(next.recordMissionSpawn(), record);
    EXPECT_TRUE(next.PiecesTypeList().empty());

    // The reused instances start in their reset state.
    EXPECT_EQ(next._MsgMatchPosHighLight->column, -1);
    EXPECT_EQ(next._MsgMatchPosHighLight->row, -1);
    EXPECT_EQ(next._MsgMatchPosHighLight->MsgType, Msg_MatchPosHighLight);
    EXPECT_EQ(next._MsgItemMatch->matchType, MatchType_None);
}

}  // namespace
