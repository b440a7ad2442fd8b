// Profit items handed to a running level: moves and the double-fish bonus at once, specials when
// the level waits for a swap, records after a number of those waits.

#include <gtest/gtest.h>

#include <limits>

#include "BattleTestSupport.h"
#include "engine/TestSupport.h"
#include "engine/elements/controls/ProfitItemControl.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"

using namespace MatchThree;
using namespace MatchThree::test;

// Two AddStep3 items give 3 x 2 = 6 moves. With the flag true they are added inside the call,
// before any swap wait is entered, and both effects travel in a single message.
TEST(ProfitItems, MovesAndDoubleFishApplyAtOnceWithOneMessage) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {}));
        const int32_t before = battle.director->getRemainStep();
        MessageLog log({Msg_ProfitItemTakeEffect});
        battle.director->useProfitItem({{ProfitItem_AddStep3, 2}, {ProfitItem_DoubleFish, 1}}, true, 0);
        EXPECT_EQ(battle.director->getRemainStep(), before + 6);
        EXPECT_TRUE(battle.pool->DoubleAmountFish);
        ASSERT_EQ(log.messages.size(), 1u);
        const auto effect = log.last<MsgProfitItemTakeEffect>();
        EXPECT_TRUE(effect->doubleFishEnable);
        EXPECT_EQ(effect->addStepNum, 6);
    });
}

// A count of -4 for AddStep2 counts as nothing instead of taking 8 moves away, so only the 1 x 1
// of AddStep1 arrives.
TEST(ProfitItems, AddedMovesIgnoreNegativeCountsAndStopAtTheCap) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {}));
        const int32_t before = battle.director->getRemainStep();
        battle.director->useProfitItem({{ProfitItem_AddStep2, -4}, {ProfitItem_AddStep1, 1}}, true, 0);
        EXPECT_EQ(battle.director->getRemainStep(), before + 1);
        // Five times the largest int32 would overflow, so this also checks the arithmetic before
        // the cap. The expected total still includes the 1 move from the call above, so the cap
        // holds for one call and not for the level as a whole.
        battle.director->useProfitItem({{ProfitItem_AddStep5, std::numeric_limits<int32_t>::max()}, {ProfitItem_AddStep5, 7}}, true, 0);
        EXPECT_EQ(battle.director->getRemainStep(), before + 1 + ProfitItemControl::MaxAddedSteps);
        // The moves left saturate instead of wrapping around.
        battle.director->increaseStep(std::numeric_limits<int32_t>::max());
        EXPECT_EQ(battle.director->getRemainStep(), std::numeric_limits<int32_t>::max());
    });
}

// For the double fish, being in the list is enough: a count of 0 still switches it on. The None
// entry beside it must not get in the way, whatever its count.
TEST(ProfitItems, DoubleFishWithoutCountStillSwitchesOn) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {}));
        battle.director->useProfitItem({{ProfitItem_DoubleFish, 0}, {ProfitItem_None, 4}}, true, 0);
        EXPECT_TRUE(battle.pool->DoubleAmountFish);
    });
}

// A count of 2 for BombAndLine stands for two bombs and two lines, which is why four pieces are
// expected.
TEST(ProfitItems, SpecialsWaitForTheSwapWaitAndArePlacedOnce) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {}));
        MessageLog log({Msg_RandomChangeToEffectPieces});
        // Handed over while the level is not waiting for a swap: the specials stay pending.
        battle.director->useProfitItem({{ProfitItem_BombAndLine, 2}}, true, 0);
        EXPECT_TRUE(log.messages.empty());
        battle.director->MatchState(GameState_WaitSwap);
        ASSERT_EQ(log.messages.size(), 1u);
        const auto placed = log.last<MsgRandomChangeToEffectPieces>();
        ASSERT_EQ(placed->effectPiecesList.size(), 4u);
        int32_t bombs = 0;
        int32_t lines = 0;
        for (const auto& pieces : placed->effectPiecesList) {
            bombs += pieces->EffectType() == PiecesEffect_Bomb ? 1 : 0;
            // A line may come out horizontal or vertical, so both directions go into one count.
            lines += pieces->EffectType() == PiecesEffect_Horizontal || pieces->EffectType() == PiecesEffect_Vertical ? 1 : 0;
        }
        EXPECT_EQ(bombs, 2);
        EXPECT_EQ(lines, 2);
        // Nothing is left pending: the next wait places nothing.
        battle.director->MatchState(GameState_Matching);
        // The state goes through Matching first so that this is a new entry into the swap wait.
        // The log staying at one message shows that the pending specials were used up by the first
        // entry.
        battle.director->MatchState(GameState_WaitSwap);
        EXPECT_EQ(log.messages.size(), 1u);
    });
}

TEST(ProfitItems, ARecordWaitsForItsNumberOfSwapWaits) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {}));
        const int32_t before = battle.director->getRemainStep();
        // With the flag false the item is kept as a record. The 2 is the number of swap waits it
        // sits out: entries 1 and 2 leave the moves alone, and entry 3 adds 1 x 5.
        battle.director->useProfitItem({{ProfitItem_AddStep1, 5}}, false, 2);
        for (int entry = 1; entry <= 3; ++entry) {
            battle.director->MatchState(GameState_Matching);
            battle.director->MatchState(GameState_WaitSwap);
            EXPECT_EQ(battle.director->getRemainStep(), before + (entry == 3 ? 5 : 0)) << "entry " << entry;
        }
    });
}
