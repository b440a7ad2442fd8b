#pragma once
// Enumerations shared by the element kinds. The element ids are those of level files and
// scripts and key the element records, so every value is fixed.

#include <cstdint>

namespace MatchThree {

// Element ids of the level format (misspellings are the format's own).
enum MyElement : int32_t {
    Ele_None = -9999,
    Ele_Curtain = -5,
    Ele_Cat = -4,
    Ele_Marshmallow_Net = -3,
    Ele_Transmit_In = -2,
    Ele_Transmit_Out = -1,
    Ele_Init = 0,
    Ele_PiecesCreate = 1,
    Ele_Hole = 2,
    Ele_Empty = 3,
    Ele_ColorA = 4,
    Ele_ColorB = 5,
    Ele_ColorC = 6,
    Ele_ColorD = 7,
    Ele_ColorE = 8,
    Ele_ColorF = 9,
    Ele_Horizontal = 10,
    Ele_Vectical = 11,
    Ele_Bomb = 12,
    Ele_Color = 13,
    Ele_Ice = 14,
    Ele_Snow = 15,
    Ele_Vine = 16,
    Ele_CollectA = 17,
    Ele_CollectB = 18,
    Ele_CollectOut = 19,
    Ele_Liquorice = 20,
    Ele_Chameleon = 21,
    Ele_Chocolate = 22,
    Ele_DoubleBox = 23,
    Ele_Fly = 24,
    Ele_Egg = 25,
    Ele_ChocMachine = 26,
    Ele_ColourStone = 27,
    Ele_BearBottomIce = 28,
    Ele_RandomBearPos = 29,
    Ele_TransBoard = 30,
    Ele_WhiteChoc = 31,
    Ele_Gift = 32,
    Ele_JellyCake = 33,
    Ele_Jam = 34,
    Ele_MagicStone = 35,
    Ele_IceBrick = 36,
    Ele_MagicBox = 37,
    Ele_Marshmallow_Lump = 38,
    Ele_PoppingCandy = 39,
    Ele_Honey = 40,
    Ele_BearInHoney = 41,
    Ele_BlackCandy = 42,
    Ele_HardStone = 43,
    Ele_RocketShell = 44,
    Ele_RoadLine = 45,
    Ele_RoadFinal = 46,
    Ele_Fish = 47,
    Ele_Waltnut = 48,
    Ele_Fence = 49,
    Ele_Lamp = 50,
    Ele_FruitDish = 51,
    Ele_Mushroom = 52,
    Ele_IceBox = 53,
    Ele_JellyBomb = 54,
    Ele_Balloon = 55,
    Ele_CatNest = 56,
    Ele_MailBox = 57,
    Ele_Shell = 58,
    Ele_SafeBox = 59,
    Ele_Potion = 60,
    Ele_Coin = 61,
    Ele_CollectionCreator = 62,
    Ele_CollectionCreatePos = 63,
    Ele_Drill = 64,
    Ele_WoodBox = 65,
    Ele_CupHolder = 66,
    Ele_Bowling = 67,
};

// Kind of an element object.
enum ItemTypeEnum : int32_t {
    ItemType_None = 0,
    ItemType_IceCake = 1,
    ItemType_Snow = 2,
    ItemType_Vine = 3,
    ItemType_Transmit = 4,
    ItemType_PiecesCreate = 5,
    ItemType_CollectionHole = 6,
    ItemType_RoadFinal = 7,
    ItemType_Chocolate = 8,
    ItemType_DoubleBox = 9,
    ItemType_Fly = 10,
    ItemType_Egg = 11,
    ItemType_ChocMachine = 12,
    ItemType_ColourStone = 13,
    ItemType_BearBottomIce = 14,
    ItemType_TransBoard = 15,
    ItemType_WhiteChoc = 16,
    ItemType_JellyCake = 17,
    ItemType_Jam = 18,
    ItemType_MagicStone = 19,
    ItemType_MagicBox = 20,
    ItemType_IceBrick = 21,
    ItemType_Marshmallow_Lump = 22,
    ItemType_Marshmallow_Net = 23,
    ItemType_PoppingCandy = 24,
    ItemType_Honey = 25,
    ItemType_BearInHoney = 26,
    ItemType_BlackCandy = 27,
    ItemType_HardStone = 28,
    ItemType_RocketShell = 29,
    ItemType_Fence = 30,
    ItemType_Lamp = 31,
    ItemType_FruitDish = 32,
    ItemType_Mushroom = 33,
    ItemType_IceBox = 34,
    ItemType_JellyBomb = 35,
    ItemType_CatNest = 36,
    ItemType_Cat = 37,
    ItemType_MailBox = 38,
    ItemType_SafeBox = 39,
    ItemType_Curtain = 40,
    ItemType_Potion = 41,
    ItemType_CollectionCreator = 42,
    ItemType_Drill = 43,
    ItemType_WoodBox = 44,
    ItemType_CupHolder = 45,
    ItemType_Bowling = 46,
};

// Layer of a cell an element sits in; None elements live in the cell's list of others.
enum OrderTypeEnum : int32_t {
    OrderType_None = 0,
    OrderType_Bottom = 1,
    OrderType_Pieces = 2,
    OrderType_Top = 3,
};

// Corner of a two-by-two element.
enum SquareCornerTypeEnum : int32_t {
    SquareCorner_None = 0,
    SquareCorner_LeftTop = 1,
    SquareCorner_RightTop = 2,
    SquareCorner_RightBottom = 3,
    SquareCorner_LeftBottom = 4,
};

// A direction on the board.
enum DirectionTypeEnum : int32_t {
    Direction_None = 0,
    Direction_Top = 1,
    Direction_Right = 2,
    Direction_Down = 3,
    Direction_Left = 4,
};

// Line of a rocket shell.
enum PlaceTypeEnum : int32_t {
    Place_None = 0,
    Place_Horizontal = 1,
    Place_Vertical = 2,
};

// End of a portal.
enum ItemTransmitTypeEnum : int32_t {
    TransmitType_In = 1,
    TransmitType_Out = 2,
};

// Side of a fence as the level file gives it.
enum FencePosEnum : int32_t {
    FencePos_Right = 1,
    FencePos_Bottom = 2,
    FencePos_Left = 3,
    FencePos_Top = 4,
};

// Bend of a conveyor.
enum CornerTypeEnum : int32_t {
    Corner_None = 0,
    Corner_Down_Right = 1,
    Corner_Left_Down = 2,
    Corner_Top_Left = 3,
    Corner_Right_Top = 4,
    Corner_Right_Down = 5,
    Corner_Down_Left = 6,
    Corner_Left_Top = 7,
    Corner_Top_Right = 8,
};

// State of an egg.
enum EleEggState : int32_t {
    Egg_State_Normal = 0,
    Egg_State_Wait = 1,
};

// State of a magic box.
enum EleMBState : int32_t {
    MB_State_None = 0,
    MB_State_Normal = 1,
    MB_State_WaitStrike = 2,
    MB_State_Recovering = 3,
};

// State of a rocket shell.
enum EleRSState : int32_t {
    RS_State_None = 0,
    RS_State_Normal = 1,
    RS_State_WaitLaunch = 2,
    Rs_State_Recovering = 3,
};

}  // namespace MatchThree
