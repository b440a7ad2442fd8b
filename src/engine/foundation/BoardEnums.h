#pragma once
// Enumerations carried by the board objects: what a piece is, which special it carries, the
// states every board object moves through, and the cause and route of a hit.

#include <cstdint>

namespace MatchThree {

// Kind of a piece: the six colours, and the kinds that are no colour.
enum PiecesType : int32_t {
    PiecesType_None = 0,
    PiecesType_A = 1,
    PiecesType_B = 2,
    PiecesType_C = 3,
    PiecesType_D = 4,
    PiecesType_E = 5,
    PiecesType_F = 6,
    PiecesType_Color = 7,
    PiecesType_CollectA = 8,
    PiecesType_CollectB = 9,
    PiecesType_Liquorice = 10,
    PiecesType_Walnut = 11,
    PiecesType_Balloon = 12,
    PiecesType_Shell = 13,
    PiecesType_Coin = 14,
};

// Special effect carried by a piece.
enum PiecesEffectType : int32_t {
    PiecesEffect_None = 0,
    PiecesEffect_Fish = 1,
    PiecesEffect_Vertical = 2,
    PiecesEffect_Horizontal = 3,
    PiecesEffect_Bomb = 4,
    PiecesEffect_Color = 5,
    PiecesEffect_Chameleon = 6,
    PiecesEffect_Gift = 7,
};

enum BlockTypeEnum : int32_t {
    Block_None = 0,
    Block_Pieces = 1,
    Block_Item = 2,
};

enum MatchState : int32_t {
    MatchState_None = 0,
    MatchState_Matching = 1,
    MatchState_MatchOver = 2,
};

enum MatchRecoverState : int32_t {
    MatchRecover_None = 0,
    MatchRecover_Ing = 1,
};

enum DropState : int32_t {
    DropState_None = 0,
    DropState_Dropping = 1,
};

enum DropType : int32_t {
    DropType_None = 0,
    DropType_Vertical = 1,
    DropType_SlantLeft = 2,
    DropType_SlantRight = 3,
};

// Cause of a hit.
enum MatchTypeEnum : int32_t {
    MatchType_None = 0,
    MatchType_Normal = 1,
    MatchType_NormalRound = 2,
    MatchType_EffectRound = 3,
    MatchType_Horizontal = 4,
    MatchType_Vertical = 5,
    MatchType_Fish = 6,
    MatchType_FishRound = 7,
    MatchType_Bomb = 8,
    MatchType_Color = 9,
    MatchType_SwapEffect = 10,
    MatchType_BombWithBomb = 11,
    MatchType_ColorWithColor = 12,
    MatchType_Balloon = 13,
    MatchType_JellyCakeBomb = 14,
    MatchType_JellyBombBomb = 15,
    MatchType_MagicStone = 16,
    MatchType_MagicBox = 17,
    MatchType_StepToEffect = 18,
    MatchType_BearBottomIce = 19,
    MatchType_Drill = 20,
};

// Route by which a hit came.
enum MatchWayEnum : int32_t {
    MatchWay_None = 0,
    MatchWay_Normal = 1,
    MatchWay_SwapEffect = 2,
    MatchWay_SwapEffectWithNormal = 3,
    MatchWay_DoubleClick = 4,
    MatchWay_Collection = 5,
    MatchWay_Auto = 6,
    MatchWay_HammerProp = 7,
    MatchWay_CrossProp = 8,
    MatchWay_BombProp = 9,
    MatchWay_RandomPosProp = 10,
    MatchWay_LineProp = 11,
};

// Bit flags of what a spawner may drop; a spawner's level combines them.
enum DropElementTypeEnum : int32_t {
    DropElementType_None = 0,
    DropElementType_Pieces = 1,
    DropElementType_Collect = 2,
    DropElementType_Liquorice = 4,
    DropElementType_ChameleonPieces = 8,
    DropElementType_Walnut = 16,
    DropElementType_IceBox = 32,
    DropElementType_Coin = 64,
    DropElementType_Booster = 128,
};

// Per-cell state counters: ForbidFill keeps pieces from falling into or being created in the
// cell; SingleMatch marks a cell chosen as a strike target and not yet hit.
enum ChessBoardStateEnum : int32_t {
    ChessBoardState_None = 0,
    ChessBoardState_ForbidFill = 1,
    ChessBoardState_SingleMatch = 2,
};

}  // namespace MatchThree
