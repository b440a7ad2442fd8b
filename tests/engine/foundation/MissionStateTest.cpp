/*
 * Checks the bookkeeping that decides when a level ends and whether it is won: steps, clock,
 * targets, score and the creation of pieces owed to the player. Each test starts a 9 by 9 board
 * with chosen limits, changes counters or lists on the pool directly, then calls consumeStep or
 * decreaseRemainTime and reads the result. Steps under a step limit are also announced through
 * MsgDispatch, where a small receiver records them. The tests run inside onFreshThread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PoolOfSize.h"
#include "engine/TestSupport.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ProgressMessages.h"

using namespace MatchThree;

namespace {

// Keeps a copy of every step message it receives.
class StepReceiver : public MsgDispatchDelegate {
public:
    // The defaulted comparison lets whole lists of steps be checked with EXPECT_EQ.
    struct Step {
        int32_t consume, total, remain;
        bool operator==(const Step&) const = default;
    };
    // The dispatcher is given a raw this, so the destructor has to withdraw it; otherwise a later
    // message could reach a destroyed receiver.
    StepReceiver() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~StepReceiver() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& data) override {
        // The downcast below is valid only for this message type, so the check must come first.
        if (msg != Msg_StepConsume) return;
        const auto& step = static_cast<const MsgStepConsume&>(*data);
        steps.push_back({step.consumeStep, step.totalConsumeStep, step.remainStep});
    }
    std::vector<Step> steps;
};

// Zero stands for a limit that is not set. The limits are filled in before initGameStart, which
// starts the level.
std::shared_ptr<MatchDataPool> levelWithLimits(int32_t stepLimit, int32_t timeLimit) {
    auto pool = poolOfSize(9, 9);
    pool->StepLimit = stepLimit;
    pool->TimeLimit = timeLimit;
    pool->initGameStart();
    return pool;
}

}  // namespace

TEST(MissionState, StepsUnderAStepLimitArePostedAndCounted) {
    onFreshThread([] {
        const auto pool = levelWithLimits(2, 0);
        StepReceiver receiver;
        EXPECT_FALSE(pool->checkLimitOver());
        pool->consumeStep();
        pool->consumeStep();
        // Each entry holds consumed, total and remaining steps. With a limit of 2 the first move
        // leaves 2 - 1 = 1 and the second leaves 0, which is when the limit counts as over.
        EXPECT_EQ(receiver.steps, (std::vector<StepReceiver::Step>{{1, 1, 1}, {1, 2, 0}}));
        EXPECT_TRUE(pool->checkLimitOver());

        // Under a time limit a move is only counted.
        const auto timed = levelWithLimits(0, 60);
        timed->consumeStep();
        EXPECT_EQ(timed->MoveStep, 1);
        EXPECT_EQ(receiver.steps.size(), 2u);
    });
}

TEST(MissionState, ClockRunsDownToZeroOnlyUnderATimeLimit) {
    onFreshThread([] {
        const auto timed = levelWithLimits(0, 2);
        // 2 - 1.5 leaves 0.5 seconds. The next second would give -0.5, but the clock is held at
        // exactly 0.
        timed->decreaseRemainTime(1.5f);
        EXPECT_FALSE(timed->checkLimitOver());
        timed->decreaseRemainTime(1.0f);
        EXPECT_EQ(timed->RemainTime, 0.0f);
        EXPECT_TRUE(timed->checkLimitOver());

        // With both limits set the step limit takes precedence, so the clock stays at 60.
        const auto stepped = levelWithLimits(5, 60);
        stepped->decreaseRemainTime(1.0f);
        EXPECT_EQ(stepped->RemainTime, 60.0f);

        // Without limits the limit counts as over from the start, but that alone does not complete
        // the mission.
        const auto unlimited = levelWithLimits(0, 0);
        EXPECT_EQ(unlimited->MissionLimitType, MissionLimit_None);
        EXPECT_TRUE(unlimited->checkLimitOver());
        EXPECT_FALSE(unlimited->checkMissionComplete());
    });
}

TEST(MissionState, ChameleonsAreDueEveryChameleonStep) {
    onFreshThread([] {
        const auto pool = levelWithLimits(20, 0);
        pool->ChameleonStep = 3;
        pool->ChameleonNum = 2;
        // Two are due after steps 3, 6 and 9. The number goes back to 0 on the steps between and
        // does not add up, so step 6 gives 2 and not 4.
        for (int32_t step = 1; step <= 9; ++step) {
            pool->consumeStep();
            EXPECT_EQ(pool->NeedCreateChameleonNum, step % 3 == 0 ? 2 : 0) << "after step " << step;
        }
    });
}

TEST(MissionState, CollectableIsDueAtItsExpectedStep) {
    onFreshThread([] {
        const auto pool = levelWithLimits(20, 0);
        pool->missionTargetList.insert_or_assign(Mission_CollectA, 2);
        pool->missionProgressList.insert_or_assign(Mission_CollectA, 0);
        // One collectable is already counted, so the entry for the first (step 1) no longer
        // applies. The next one is number 2, whose entry names step 3.
        pool->collectCurrentList.insert_or_assign(Mission_CollectA, 1);
        pool->collectExpectList.insert_or_assign(1, 1);
        pool->collectExpectList.insert_or_assign(2, 3);
        for (int32_t step = 1; step <= 3; ++step) pool->consumeStep();
        EXPECT_EQ(pool->NeedCreateCollectNum, 1);  // only the second one, due at step 3
    });
}

TEST(MissionState, MissionTargetsCompleteAndPossibility) {
    onFreshThread([] {
        const auto pool = levelWithLimits(10, 0);
        pool->missionTargetList.insert_or_assign(Mission_ColorA, 5);
        pool->missionTargetList.insert_or_assign(Mission_Chocolate, 0);
        pool->missionProgressList.insert_or_assign(Mission_ColorA, 4);
        pool->missionProgressList.insert_or_assign(Mission_Chocolate, 0);
        // A target of 0 is returned as 0, while a mission without an entry gives -1, so callers
        // can tell the two apart.
        EXPECT_EQ(pool->getFixedMissionTarget(Mission_ColorA), 5);
        EXPECT_EQ(pool->getFixedMissionTarget(Mission_Chocolate), 0);
        EXPECT_EQ(pool->getFixedMissionTarget(Mission_Ice), -1);
        EXPECT_FALSE(pool->checkMissionComplete());
        // Now 5 of 5 and 0 of 0 are reached; a zero target counts as met and does not hold up
        // completion.
        pool->missionProgressList.insert_or_assign(Mission_ColorA, 5);
        EXPECT_TRUE(pool->checkMissionComplete());

        // Two are wanted and none is on the board, so the target cannot be reached. A single
        // chocolate is enough to make it possible again.
        pool->missionTargetList.insert_or_assign(Mission_Chocolate, 2);
        EXPECT_FALSE(pool->checkMissionPossible());
        pool->createElementAtColumnRow(4, 4, Ele_Chocolate, 1);
        EXPECT_TRUE(pool->checkMissionPossible());

        // Without targets a level is won by score once its limit is used up.
        const auto byScore = levelWithLimits(1, 0);
        // The score is already above the one-star mark, but the one allowed step is still unused,
        // so the level is not yet complete.
        byScore->OneStarScore = 100;
        byScore->CurrentScore = 150;
        EXPECT_FALSE(byScore->checkMissionComplete());
        byScore->consumeStep();
        EXPECT_TRUE(byScore->checkMissionComplete());
    });
}

// Collectables on the board count towards the target: for CollectA, 1 collected plus 1 current
// makes 2 of 2, so only CollectB is left to draw.
TEST(MissionState, CollectMissionDrawSkipsSatisfiedMissions) {
    onFreshThread([] {
        const auto pool = levelWithLimits(10, 0);
        pool->missionTargetList.insert_or_assign(Mission_CollectA, 2);
        pool->missionTargetList.insert_or_assign(Mission_CollectB, 2);
        pool->missionProgressList.insert_or_assign(Mission_CollectA, 1);
        pool->missionProgressList.insert_or_assign(Mission_CollectB, 0);
        pool->collectCurrentList.insert_or_assign(Mission_CollectA, 1);
        for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(pool->randomGetMissionCollectType(), Mission_CollectB);

        pool->missionProgressList.insert_or_assign(Mission_CollectB, 2);
        // Seeding twice with 77 makes the next random numbers comparable. Had the fruitless draw
        // used up a number, the first Random would return the second value of the sequence, and
        // later board results would shift.
        pool->setChessBoardSeed(77);
        EXPECT_EQ(pool->randomGetMissionCollectType(), Mission_None);
        const int32_t afterNone = MatchDataPool::Random();
        pool->setChessBoardSeed(77);
        EXPECT_EQ(afterNone, MatchDataPool::Random());  // nothing was drawn

        EXPECT_EQ(MatchDataPool::getPiecesTypeOfCollectMissionType(Mission_CollectB), PiecesType_CollectB);
        EXPECT_EQ(MatchDataPool::getPiecesTypeOfCollectMissionType(Mission_Ice), PiecesType_None);
        EXPECT_EQ(MatchDataPool::getCollectMissionTypeOfPiecesType(PiecesType_CollectA), Mission_CollectA);
        EXPECT_EQ(MatchDataPool::getCollectMissionTypeOfPiecesType(PiecesType_A), Mission_None);
    });
}
