// The hint and auto-play entry points of the director on a played level.

#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/DirectorTestSupport.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/PiecesOperateControl.h"
#include "engine/turn/SwapTipsControl.h"

namespace MatchThree::test {
namespace {

bool waitsForMove(GameDirector& director) {
    return director.MatchState() == GameState_WaitSwap && director.isCurrrentSwapPiecesEnable() &&
           director.getPiecesOperateControl()->handleComplete();
}

TEST(DirectorHints, TheHintHoldsForTheWaitAndTheChooserPlaysAMove) {
    onFreshThread([] {
        GameDirector& director = startLevel(kPlainLevel);
        ASSERT_TRUE(stepUntil(director, [&] { return waitsForMove(director); }));
        BusLog log;
        director.getSwapMatchInfoMsg();
        director.getSwapMatchInfoMsg();
        ASSERT_EQ(log.count(Msg_SwapTipsInfo), 2);
        const auto hint = log.last<MsgSwapTipsInfo>(Msg_SwapTipsInfo);
        ASSERT_TRUE(hint && hint->matchSwap);
        EXPECT_EQ(std::static_pointer_cast<MsgSwapTipsInfo>(log.messages.front())->matchSwap, hint->matchSwap);
        // The plain board flows straight down: no flow hint.
        EXPECT_FALSE(director.isMoveWithMultiDirection());
        director.startMoveLineTips();
        director.matchGameLoop(1.0f);
        EXPECT_EQ(log.count(Msg_MoveLineTipsInfo), 0);

        director.operateWithAI();
        ASSERT_TRUE(stepUntil(director, [&] { return director.getMoveStep() == 1; }, 600));
        // Entering the matching forgot the hint.
        EXPECT_FALSE(director.getSwapTipsControl()->recordMatchSwap);
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
