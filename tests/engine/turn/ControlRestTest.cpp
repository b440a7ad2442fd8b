// Resting controls: an element control with nothing of its kind on record leaves the matching
// frame's updates, and comes back in the very frame an element of its kind is recorded.

#include "DirectorTestSupport.h"
#include "engine/elements/controls/ItemFenceControl.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/TileControl.h"

namespace MatchThree::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The director one frame into the matching that follows the first move.
GameDirector& oneFrameIntoAMove() {
    GameDirector& director = startLevel(kPlainLevel);
    EXPECT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap; }));
    director.operateWithAI();
    EXPECT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_Matching; }, 600));
    director.matchGameLoop(kFrame);
    return director;
}

// Both ways an element reaches a record: recorded by the caller, or created by the pool's factory.
using RecordFence = std::shared_ptr<BlockBase> (*)(MatchDataPool&);
const RecordFence kFenceRecorders[] = {
    [](MatchDataPool& pool) -> std::shared_ptr<BlockBase> {
        auto fence = std::make_shared<ItemFence>(4, 4, 1, CoordinateInt(1, 0));
        pool.recordElement(fence);
        return fence;
    },
    [](MatchDataPool& pool) -> std::shared_ptr<BlockBase> {
        return pool.createElementAtColumnRow(4, 4, Ele_Fence, 1, FencePos_Right, 1);
    },
};

TEST(ControlRest, AnIdleControlRestsAndItsKindsFirstRecordWakesItInThatFrame) {
    for (const RecordFence recordFence : kFenceRecorders) {
        onFreshThread([recordFence] {
            GameDirector& director = oneFrameIntoAMove();
            ASSERT_EQ(director.MatchState(), GameState_Matching);
            const auto fences = director.getItemFenceControl();
            EXPECT_TRUE(fences->isResting()) << "no fence on the board";
            EXPECT_FALSE(director.getMatchControl()->isResting()) << "controls without a rest never rest";
            // A frame at rest: the director finds the records empty and need not read them again.
            director.matchGameLoop(kFrame);
            ASSERT_EQ(director.MatchState(), GameState_Matching);

            // A fence already under way: the frame's update moves its match on.
            const auto fence = recordFence(*director.getLevel());
            ASSERT_TRUE(fence);
            fence->MatchState = MatchState_Matching;
            fence->MatchProcessTime = 1.0f;
            director.matchGameLoop(kFrame);
            ASSERT_EQ(director.MatchState(), GameState_Matching);
            EXPECT_FLOAT_EQ(fence->MatchProcessTime, 1.0f - kFrame);
            EXPECT_FALSE(fences->isResting());
            director.exitGame();
        });
    }
}

// The mission control rests between its waits; a credit's wait wakes it, and the wait counts down
// from the next frame on.
TEST(ControlRest, AMissionWaitWakesTheRestingMissionControl) {
    onFreshThread([] {
        GameDirector& director = oneFrameIntoAMove();
        EXPECT_TRUE(director.getTileControl()->isResting()) << "no update of its own";
        const auto missions = director.getMissionControl();
        ASSERT_TRUE(stepUntil(director, [&] { return missions->isResting() || director.MatchState() != GameState_Matching; }));
        ASSERT_EQ(director.MatchState(), GameState_Matching);
        missions->completeMissionDelayTime(Mission_ColorA);
        EXPECT_FALSE(missions->isResting());
        const float wait = missions->missionDelayTime;
        ASSERT_GT(wait, kFrame);
        director.matchGameLoop(kFrame);
        EXPECT_FLOAT_EQ(missions->missionDelayTime, wait - kFrame);
        EXPECT_FALSE(missions->handleComplete());
        director.exitGame();
    });
}

TEST(ControlRest, EnteringTheMatchingStateWakesEveryControl) {
    onFreshThread([] {
        GameDirector& director = oneFrameIntoAMove();
        ASSERT_TRUE(director.getItemFenceControl()->isResting());
        director.MatchState(GameState_DelayToNext);
        director.MatchState(GameState_Matching);
        EXPECT_FALSE(director.getItemFenceControl()->isResting());
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
