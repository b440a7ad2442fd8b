#include <gtest/gtest.h>

#include "engine/foundation/MatchEnums.h"

using namespace MatchThree;

// The numbers are keys of level files and tuning text; a shifted value would silently misread them.
TEST(MatchEnums, NumbersCrossingFileBordersAreFixed) {
    EXPECT_EQ(Mission_Coin, 44);
    EXPECT_EQ(Mission_Bowling, 47);
    EXPECT_EQ(Statistic_Bowling, 37);
    EXPECT_EQ(EffectSwap_ColorWithColor, 12);
    EXPECT_EQ(GameState_WaitSwap, 1);
    EXPECT_EQ(GameState_Matching, 2);
    EXPECT_EQ(MissionLimit_Time, 2);
    EXPECT_EQ(FishMix_Bomb, 4);
    EXPECT_EQ(sizeof(GameState), 4u);
}
