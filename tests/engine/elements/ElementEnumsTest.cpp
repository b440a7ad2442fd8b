#include <gtest/gtest.h>

#include "engine/elements/kinds/ElementEnums.h"

using namespace MatchThree;

// Element ids and option values are read from level files and scripts; a shifted value would
// silently build another board.
TEST(ElementEnums, NumbersCrossingFileBordersAreFixed) {
    EXPECT_EQ(Ele_None, -9999);
    EXPECT_EQ(Ele_Curtain, -5);
    EXPECT_EQ(Ele_Marshmallow_Net, -3);
    EXPECT_EQ(Ele_Transmit_Out, -1);
    EXPECT_EQ(Ele_Vectical, 11);
    EXPECT_EQ(Ele_CollectOut, 19);
    EXPECT_EQ(Ele_Waltnut, 48);
    EXPECT_EQ(Ele_Fence, 49);
    EXPECT_EQ(Ele_CollectionCreatePos, 63);
    EXPECT_EQ(Ele_Bowling, 67);
    EXPECT_EQ(ItemType_Bowling, 46);
    EXPECT_EQ(ItemType_Curtain, 40);
    EXPECT_EQ(FencePos_Top, 4);
    EXPECT_EQ(Direction_Left, 4);
    EXPECT_EQ(Place_Vertical, 2);
    EXPECT_EQ(TransmitType_Out, 2);
    EXPECT_EQ(SquareCorner_LeftBottom, 4);
    EXPECT_EQ(Corner_Top_Right, 8);
    EXPECT_EQ(Rs_State_Recovering, 3);
    EXPECT_EQ(sizeof(MyElement), 4u);
}
