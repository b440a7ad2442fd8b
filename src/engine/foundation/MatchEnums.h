#pragma once
// Enumerations shared by the foundation and the turn engine. Their numbers cross the engine's
// borders (level files, tuning text, messages), so every value is fixed.

#include <cstdint>

namespace MatchThree {

// State of the turn director.
enum GameState : int32_t {
    GameState_None = 0,
    GameState_WaitSwap = 1,
    GameState_Matching = 2,
    GameState_DelayToNext = 3,
    GameState_AllComplete = 4,
    GameState_ClearingStep = 5,
    GameState_GameOver = 6,
};

// Kinds of mission; the numbers are the mission keys of level files.
enum MissionTypeEnum : int32_t {
    Mission_None = 0,
    Mission_ColorA = 1,
    Mission_ColorB = 2,
    Mission_ColorC = 3,
    Mission_ColorD = 4,
    Mission_ColorE = 5,
    Mission_ColorF = 6,
    Mission_CollectA = 7,
    Mission_CollectB = 8,
    Mission_Ice = 9,
    Mission_Snow = 10,
    Mission_Chocolate = 11,
    Mission_EffectHorVer = 12,
    Mission_EffectBomb = 13,
    Mission_EffectColor = 14,
    Mission_SwapHorVer = 15,
    Mission_SwapBombHorVer = 16,
    Mission_SwapBombBomb = 17,
    Mission_SwapColorHorVer = 18,
    Mission_SwapColorBomb = 19,
    Mission_SwapColorColor = 20,
    Mission_SecondLevelFly = 21,
    Mission_FirstLevelFly = 22,
    Mission_ColourStone = 23,
    Mission_BearBottomIce = 24,
    Mission_Jam = 25,
    Mission_Marshmallow = 26,
    Mission_PoppingCandy = 27,
    Mission_BearInHoney = 28,
    Mission_HardStone = 29,
    Mission_Liquorice = 30,
    Mission_Walnut = 31,
    Mission_Lamp = 32,
    Mission_FruitDish = 33,
    Mission_SwapFishHorVer = 34,
    Mission_SwapFishBomb = 35,
    Mission_SwapFishFish = 36,
    Mission_SwapColorFish = 37,
    Mission_Balloon = 38,
    Mission_Cat = 39,
    Mission_Mail = 40,
    Mission_Pearl = 41,
    Mission_SafeBox = 42,
    Mission_Potion = 43,
    Mission_Coin = 44,
    Mission_WoodBox = 45,
    Mission_Cup = 46,
    Mission_Bowling = 47,
};

// Per-kind counters reported to the view ("Wrap" is the bomb special).
enum StatisticTypeEnum : int32_t {
    Statistic_None = 0,
    Statistic_PiecesA = 1,
    Statistic_PiecesB = 2,
    Statistic_PiecesC = 3,
    Statistic_PiecesD = 4,
    Statistic_PiecesE = 5,
    Statistic_PiecesF = 6,
    Statistic_Ice = 7,
    Statistic_Snow = 8,
    Statistic_Chocolate = 9,
    Statistic_CombieFish = 10,
    Statistic_CombieLine = 11,
    Statistic_CombieWrap = 12,
    Statistic_CombieColor = 13,
    Statistic_FishWithFish = 14,
    Statistic_FishWithLine = 15,
    Statistic_FishWithWrap = 16,
    Statistic_LineWithLine = 17,
    Statistic_WrapWithLine = 18,
    Statistic_ColorWithLine = 19,
    Statistic_WrapWithWrap = 20,
    Statistic_ColorWithFish = 21,
    Statistic_ColorWithWrap = 22,
    Statistic_ColorWithColor = 23,
    Statistic_ColorStone = 24,
    Statistic_PiecesObstacle = 25,
    Statistic_CollectBear = 26,
    Statistic_FullJam = 27,
    Statistic_Marshmallow = 28,
    Statistic_Walnut = 29,
    Statistic_Balloon = 30,
    Statistic_Shell = 31,
    Statistic_SafeBox = 32,
    Statistic_Potion = 33,
    Statistic_Coin = 34,
    Statistic_WoodBox = 35,
    Statistic_Cup = 36,
    Statistic_Bowling = 37,
};

// Kind of a special-plus-special combination.
enum EffectSwapEnum : int32_t {
    EffectSwap_None = 0,
    EffectSwap_LineWithLine = 1,
    EffectSwap_BombWithLine = 2,
    EffectSwap_BombWithBomb = 3,
    EffectSwap_FishWithLine = 4,
    EffectSwap_FishWithBomb = 5,
    EffectSwap_FishWithFish = 6,
    EffectSwap_ColorWithNormal = 7,
    EffectSwap_ColorWithHor = 8,
    EffectSwap_ColorWithVer = 9,
    EffectSwap_ColorWithBomb = 10,
    EffectSwap_ColorWithFish = 11,
    EffectSwap_ColorWithColor = 12,
};

// Kind of a level's limit.
enum MissionLimitTypeEnum : int32_t {
    MissionLimit_None = 0,
    MissionLimit_Step = 1,
    MissionLimit_Time = 2,
};

// What a flying fish carries, and the shape of the ring hit around its start.
enum FishMixType : int32_t {
    FishMix_None = 0,
    FishMix_FishFish = 1,
    FishMix_LineVertical = 2,
    FishMix_LineHorizontal = 3,
    FishMix_Bomb = 4,
};

}  // namespace MatchThree
