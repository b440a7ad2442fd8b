#pragma once
// The engine's tuning settings. Every setting is a class-wide value with a built-in default that the
// YAML tuning text overwrites; engine code, element code, the battle view and scripts read and write
// them directly at the moment of use. Class-wide engine state is per thread, so one process can run
// one battle per thread.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

// Raised when the tuning text cannot be read. The message names the key (or the resource name)
// that failed; it never repeats the text of the file.
class ConfigError : public std::runtime_error {
public:
    ConfigError(const std::string& key, const std::string& reason);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

}  // namespace MatchThree

class MatchConfig {
public:
    MatchConfig() = default;  // instances carry nothing; scripts may still create them

    // Option switches, read from the model section chosen by "Option_GameModel".
    // drop model: 1 selects drop model 1, any other value drop model 2; read when the turn director is
    // created and by the straight-move test of pieces
    static inline thread_local int32_t Cof_DropModel = 2;
    // when input may start a swap: 1 only while waiting for a swap with none in flight, 2 also while
    // matches resolve, other values always
    static inline thread_local int32_t Cof_SwapInMatching = 2;
    // colour of special pieces: 2 every special piece loses its colour; other values only the colour
    // bomb; 1 also forbids firing a special by a tap
    static inline thread_local int32_t Cof_EffectWithColor = 2;
    // 2 lets 2x2 squares match; other values do not
    static inline thread_local int32_t Cof_MatchSquare = 2;
    // 2 requires the generated starting board to offer a possible swap as well as no ready match
    static inline thread_local int32_t Cof_MustSolutionGameStart = 2;
    // colour rule of the end-of-level bonus phase, 2 or other values
    static inline thread_local int32_t Cof_MaxColorWhenComplete = 2;
    static inline thread_local bool Cof_NormalMatchWaitDrop = true;
    static inline thread_local bool Cof_ColorEffectMatchCombineEnable = true;
    static inline thread_local bool Cof_ColorEffectMatchForbidTargetBeMatch = true;
    static inline thread_local bool Cof_ColorWithNormalEffectBreakWithTopEle = true;
    // fence option, applied when a level is set up
    static inline thread_local bool Cof_FenceMatchEnable = true;
    // fence option for the neighbour hits of ordinary matches, applied when a level is set up
    static inline thread_local bool Cof_FenceBreakNormalRoundMatch = true;
    // black candy: 1 a whole group matches at once, other values chain candy by candy
    static inline thread_local int32_t Cof_BlackCandyMatchMode = 1;
    // automatic clearing of honey
    static inline thread_local bool Cof_HoneyBearClearWhenComplete = true;
    // bears under ice are collected within the frame instead of at the end of the turn
    static inline thread_local bool Cof_IceBearCollectImmediately = true;
    // jelly bombs and jelly cakes trigger within the frame instead of at the end of the turn
    static inline thread_local bool Cof_JellyBombTriggerImmediately = false;
    // mushrooms are also tested within the frame, not only at the end of the turn
    static inline thread_local bool Cof_MushroomCollectImmediately = false;
    // a piece may be swapped into an empty cell
    static inline thread_local bool Cof_SwapWithEmptyPosEnable = false;
    // eggs hatch within the frame instead of at the end of the turn
    static inline thread_local bool Cof_EggBroodImmediately = false;
    // liquorice rule, 1 or other values
    static inline thread_local int32_t Cof_ObstacleControl = 1;
    // chameleon piece mode, 1 or 2
    static inline thread_local int32_t Cof_ChameleonType = 2;
    // mode of releasing the cells locked by a vertical line effect: 0 cell by cell, 1 all at once
    static inline thread_local int32_t Cof_VerticalMatchUnlockType = 1;
    // bomb strike mode: 0 in waves, 1 strikes the cells of Cof_Match_Bomb_Range
    static inline thread_local int32_t Cof_BombMatchHandleType = 0;
    // strike mode of the bomb prop: 0 in rings, 1 all at once
    static inline thread_local int32_t Cof_BombPropMatchHandleType = 1;
    // bomb plus bomb mode: 0 in waves, 1 strikes the cells of Cof_Match_BombWithBomb_Range
    static inline thread_local int32_t Cof_BombWithBombHandleType = 0;
    // mode of colour bomb plus colour bomb, 1 or 2
    static inline thread_local int32_t Cof_ColorWithColorMatchModel = 1;
    static inline thread_local bool Cof_CrossMatchBreakEnable = false;
    // pieces that form a special first combine into it for Cof_PiecesCombineTime
    static inline thread_local bool Cof_NeedCombineProcess = true;
    static inline thread_local bool Cof_EnhanceColourEffectRoundMatch = true;
    // weight of a horizontal line among the specials made from leftover steps; copied into
    // Cof_StepToEffectWeight by the reader
    static inline thread_local int32_t Cof_StepToEffectHorizontal = 5;
    // weight of a vertical line among the leftover-step specials; copied into Cof_StepToEffectWeight
    static inline thread_local int32_t Cof_StepToEffectVertical = 5;
    // weight of a bomb among the leftover-step specials; copied into Cof_StepToEffectWeight
    static inline thread_local int32_t Cof_StepToEffectBomb = 10;
    // weight of a fish among the leftover-step specials; copied into Cof_StepToEffectWeight
    static inline thread_local int32_t Cof_StepToEffectFish = 10;

    // Board base values and drop speeds. The tile sizes and the view window come from the root;
    // the drop speeds from the model section (the slant and portal speeds with model A only).
    // cell size in world units
    static inline thread_local float Cof_TileWidth = 0.71f;
    static inline thread_local float Cof_TileHeight = 0.71f;
    // view window on a board larger than the screen, in cells
    static inline thread_local int32_t Cof_ColumnNum = 0;
    static inline thread_local int32_t Cof_RowNum = 0;
    // speed of a diagonal drop
    static inline thread_local float Cof_SlantDropSpeed = 3.32f;
    // distance in world units that a falling neighbour must keep from the target cell before a
    // diagonal drop starts
    static inline thread_local float Cof_SlantDropGapWithNeighbor = 0.1704f;
    // start speed of a drop through a portal
    static inline thread_local float Cof_TransDropSpeedStart = 0.0284f;
    // start speed of a straight drop
    static inline thread_local float Cof_VerticalDropSpeedStart = 0.049f;
    // acceleration of a straight drop
    static inline thread_local float Cof_VerticalDropSpeedUp = 0.284f;
    // top speed of a straight drop
    static inline thread_local float Cof_VerticalDropMaxSpeed = 0.1775f;

    // Times in seconds, from the root.
    static inline thread_local float Cof_CompleteMissionDefault = 0.2f;
    static inline thread_local float Cof_AutoMatchTimeGap = 0.256f;
    static inline thread_local float Cof_Time_StepToEffectOverWait = 0.8f;
    static inline thread_local float Cof_Time_DropOverDelay = 0.2f;
    static inline thread_local float Cof_Time_DelayIntoAllComplete = 0.2f;
    static inline thread_local float Cof_Time_HoneyAutoMatchDelay = 0.0f;
    static inline thread_local float Cof_SwapPiecesTime = 0.3f;
    static inline thread_local float Cof_SwapBackPiecesTime = 0.4f;
    static inline thread_local float Cof_ForceSwapTime = 0.3f;
    static inline thread_local float Cof_ShuffleWaitTime = 0.5f;
    static inline thread_local float Cof_UseItemShuffleWaitTime = 5.5f;
    static inline thread_local float Cof_RandomChangeToEffectWaitTime = 1.0f;
    static inline thread_local float Cof_PiecesMatchNeedTime = 0.2f;
    static inline thread_local float Cof_PiecesCombineTime = 0.28f;
    static inline thread_local float Cof_FishRoundWaitTime = 0.016f;
    static inline thread_local float Cof_FishRoundLockFillTime = 0.2f;
    static inline thread_local float Cof_FishFlyWaitTime = 0.6f;
    static inline thread_local float Cof_HorizontalMatchWaitTime_1 = 0.033f;
    static inline thread_local float Cof_HorizontalMatchWaitTime_2 = 0.2f;
    static inline thread_local float Cof_HorizontalMatchGapTime = 0.01f;
    static inline thread_local float Cof_VerticalMatchWaitTime_1 = 0.033f;
    static inline thread_local float Cof_VerticalMatchWaitTime_2 = 0.0f;
    static inline thread_local float Cof_VerticalMatchGapTime = 0.01f;
    static inline thread_local float Cof_BombMatchWaitTime_1 = 0.06f;
    static inline thread_local float Cof_BombMatchWaitTime_2 = 0.3f;
    static inline thread_local float Cof_BombMatchGapTime = 0.033f;
    static inline thread_local float Cof_BombPropMatchWaitTime_1 = 0.0f;
    static inline thread_local float Cof_BombPropMatchWaitTime_2 = 0.2f;
    static inline thread_local float Cof_BombPropMatchGapTime = 0.0f;
    static inline thread_local float Cof_LineWithLineWaitTime_1 = 0.0f;
    static inline thread_local float Cof_BombWithLineCenterBombWaitTime = 0.0f;
    static inline thread_local float Cof_BombWithLineWaitTime_1 = 0.0f;
    static inline thread_local float Cof_BombWithLineWaitTime_2 = 0.0f;
    static inline thread_local float Cof_BombWithBombWaitTime_1 = 0.06f;
    static inline thread_local float Cof_BombWithBombWaitTime_2 = 0.3f;
    static inline thread_local float Cof_BombWithBombGapTime = 0.03f;
    static inline thread_local float Cof_FishWithLineWaitTime_1 = 0.44f;
    static inline thread_local float Cof_FishWithFishWaitTime_1 = 0.44f;
    static inline thread_local float Cof_FishWithBombWaitTime_1 = 0.44f;
    static inline thread_local float Cof_FishWithFishFlyTime = 0.6f;
    static inline thread_local float Cof_EffectColorWithEffectEachWaitTime = 0.0f;
    static inline thread_local float Cof_EffectColorWithEffectWaitTime_1 = 0.0f;
    static inline thread_local float Cof_EffectColorWithEffectWaitTime_2 = 1.0f;
    static inline thread_local float Cof_ColorEffectMatchEachWaitTime = 0.0f;
    static inline thread_local float Cof_ColorEffectMatchWaitTime_1 = 0.0f;
    static inline thread_local float Cof_ColorEffectMatchWaitTime_2 = 0.0f;
    static inline thread_local float Cof_ColorWithColorMatchGapTime = 0.032f;
    static inline thread_local float Cof_ColorWithColorMatchWaitTime = 0.5f;
    static inline thread_local float Cof_ColorWithColorMatchTime = 0.6f;
    static inline thread_local float Cof_UsePropRandomMatchWaitTime = 0.0f;
    static inline thread_local float Cof_UsePropCrossMatchWaitTime = 0.0f;
    static inline thread_local float Cof_UsePropBombMatchWaitTime = 0.0f;
    static inline thread_local float Cof_UsePropSingleMatchWaitTime = 0.0f;
    static inline thread_local float Cof_UsePropHorMatchWaitTime = 0.0f;
    static inline thread_local float Cof_UsePropVerMatchWaitTime = 0.0f;
    static inline thread_local float Cof_ShowAllCompleteTime = 1.0f;
    static inline thread_local float Cof_StepToEffectGapTime = 0.2f;
    static inline thread_local float Cof_StepToEffectFlyTime = 0.5f;
    static inline thread_local float Cof_MoveLineTipsGapTime = 0.048f;
    static inline thread_local float Cof_FlyJumpWaitTime = 0.25f;
    static inline thread_local float Cof_Time_FlyBreakDown = 0.36f;
    static inline thread_local float Cof_TransBoardWaitTime = 0.8f;
    static inline thread_local float Cof_JellyCakeBombMatchWaitTime = 1.0f;
    static inline thread_local float Cof_JellyCakeBombMatchGapTime = 0.032f;
    static inline thread_local float Cof_MagicStoneMatchWaitTime = 0.4f;
    static inline thread_local float Cof_MagicStoneBombGapTime = 1.0f;
    static inline thread_local float Cof_MagicBoxWaitStrikeTime = 0.1f;
    static inline thread_local float Cof_MagicBoxHandleMatchTime = 0.6f;
    static inline thread_local float Cof_MagicBoxRecoverTime = 0.4f;
    static inline thread_local float Cof_BalloonCombineToStartTime = 0.16f;
    static inline thread_local float Cof_BalloonStartToBombTime = 0.16f;
    static inline thread_local float Cof_BalloonBombToEndTime = 0.2f;
    static inline thread_local float Cof_EggBroodWaitTime = 0.8f;
    static inline thread_local float Cof_RocketShellWaitLuanchTime = 0.1f;
    static inline thread_local float Cof_RocketShellRecoverTime = 0.5f;
    static inline thread_local float Cof_RocketGapTimeEachSpread = 0.04f;
    static inline thread_local float Cof_MatchTime_ItemIceCake = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemSnowCake = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemLamp = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemChocolate = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemColourStone = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemIceBrick = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemBlackCandy = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemBlackCandyGap = 0.23f;
    static inline thread_local float Cof_MatchTime_ItemHardStone = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemVine = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemHoney = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemFly = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemMarshmallow_Lump = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemMarshmallow_Net = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemFence = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemFruitDish = 0.5f;
    static inline thread_local float Cof_MatchTime_ItemMushroom = 0.5f;
    static inline thread_local float Cof_MatchTime_ItemIceBox = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemBearBottomIce = 0.0f;
    static inline thread_local float Cof_MatchTime_ItemSafeBox = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemCatNest = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemCat = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemMailBox = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemCurtain = 1.0f;
    static inline thread_local float Cof_MatchTime_ItemPotion = 0.5f;
    static inline thread_local float Cof_MatchTime_ItemCollectionCreate = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemDrill = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemPoppingCandy = 0.4f;
    static inline thread_local float Cof_MatchTime_ItemCupHolder = 0.25f;
    static inline thread_local float Cof_MatchTime_ItemBowlingBox = 0.5f;
    static inline thread_local float Cof_MatchTime_ItemBowlingDoor = 0.25f;
    static inline thread_local float Cof_Time_CatHide = 0.25f;
    static inline thread_local float Cof_Time_CatAppear = 0.25f;
    static inline thread_local float Cof_Time_MailBox_DelayClose = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_Walnut = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_Egg = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_RocketShell = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_PoppingCandy = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_MagicStone = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_MagicBox = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_JellyCake = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_FruitDish = 0.25f;
    static inline thread_local float Cof_MatchRecoverTime_JellyBomb = 0.25f;
    static inline thread_local float Cof_Time_PiecesChangeColor = 0.36f;
    static inline thread_local float Cof_Time_ChocolateSpread = 0.36f;
    static inline thread_local float Cof_Time_ChocolateGrow = 0.36f;
    static inline thread_local float Cof_Time_MarshmallowSpread = 0.36f;
    static inline thread_local float Cof_Time_LampAutoUpgrade = 0.36f;
    static inline thread_local float Cof_Time_CollectionCreateFly = 0.5f;
    static inline thread_local float Cof_Time_DrillWaitStrike = 0.5f;
    static inline thread_local float Cof_Time_DrillStrikeInterval = 0.064f;
    static inline thread_local float Cof_Time_Skill_Failed = 0.0f;
    static inline thread_local float Cof_Time_Skill_VineCreate = 0.4f;
    static inline thread_local float Cof_Time_Skill_SnowCakeUpgrade = 0.4f;
    static inline thread_local float Cof_Time_Skill_IceBrickUpgrade = 0.4f;
    static inline thread_local float Cof_Time_Skill_ChocolateCreate = 0.4f;
    static inline thread_local float Cof_Time_Skill_ColourStoneCreate = 0.4f;
    static inline thread_local float Cof_Time_Skill_HoneyUpgrade = 0.4f;
    static inline thread_local float Cof_Time_Skill_MushroomUpgrade = 0.4f;
    static inline thread_local float Cof_Time_Skill_HardStoneUpgrade = 0.4f;
    static inline thread_local float Cof_Time_Skill_CollectionSwap = 0.4f;
    static inline thread_local float Cof_Time_Skill_StealPieces = 0.4f;
    static inline thread_local float Cof_Time_Skill_RepairFence = 0.4f;
    static inline thread_local float Cof_Time_Skill_FreezeEgg = 0.4f;
    static inline thread_local float Cof_Time_Skill_RestoreEgg = 0.4f;
    static inline thread_local float Cof_Time_Skill_LampUpgrade = 0.4f;
    static inline thread_local float Cof_Time_Skill_WipeOffJam = 0.4f;
    static inline thread_local float Cof_Time_Skill_CreateHorVerEffect = 0.4f;
    static inline thread_local float Cof_Time_Skill_CreateBombEffect = 0.4f;
    static inline thread_local float Cof_Time_Skill_CreateColorEffect = 0.4f;
    static inline thread_local float Cof_Time_Skill_CreateBombLineEffect = 0.4f;
    static inline thread_local float Cof_Time_Skill_CreateFishEffect = 0.4f;
    static inline thread_local float Cof_Time_Skill_DelayWaitGameOver = 0.5f;

    // Element scores in points, from the root.
    static inline thread_local int32_t Cof_Score_ItemSnowCake = 100;
    static inline thread_local int32_t Cof_Score_ItemHardStone = 100;
    static inline thread_local int32_t Cof_Score_ItemLamp = 100;
    static inline thread_local int32_t Cof_Score_ItemVine = 100;
    static inline thread_local int32_t Cof_Score_ItemIceBrick = 100;
    static inline thread_local int32_t Cof_Score_ItemChocolate = 100;
    static inline thread_local int32_t Cof_Score_ItemFly = 100;
    static inline thread_local int32_t Cof_Score_ItemIceBox = 100;
    static inline thread_local int32_t Cof_Score_ItemIceCake = 1000;
    static inline thread_local int32_t Cof_Score_ItemEgg = 400;
    static inline thread_local int32_t Cof_Score_ItemColourStone = 100;
    static inline thread_local int32_t Cof_Score_ItemBearBottomIce = 10000;
    static inline thread_local int32_t Cof_Score_BearInHoney = 1000;
    static inline thread_local int32_t Cof_Score_ItemJellyCake = 100;
    static inline thread_local int32_t Cof_Score_ItemMagicBox = 400;
    static inline thread_local int32_t Cof_Score_ItemMarshmallow = 100;
    static inline thread_local int32_t Cof_Score_ItemMailBox = 100;
    static inline thread_local int32_t Cof_Score_ItemSafeBox = 100;
    static inline thread_local int32_t Cof_Score_ItemPotion = 100;
    static inline thread_local int32_t Cof_Score_ItemCatNest = 100;
    static inline thread_local int32_t Cof_Score_ItemCat = 10000;
    static inline thread_local int32_t Cof_Score_ItemCollectionCreate = 100;
    static inline thread_local int32_t Cof_Score_ItemCupHolder = 100;

    // Score of a bowling box. It has no key: the reader never changes it.
    static inline thread_local int32_t Cof_Score_ItemBowling = 100;

    // PiecesType numbers left out of the colours switched on in the end-of-level bonus phase.
    static inline thread_local std::vector<int32_t> Cof_ExcludePiecesType;
    // Pairs (column offset, row offset) from an exploding bomb, in strike order (bomb mode 1).
    static inline thread_local std::vector<int32_t> Cof_Match_Bomb_Range;
    // Pairs (column offset, row offset) from the centre of bomb plus bomb (bomb plus bomb mode 1).
    static inline thread_local std::vector<int32_t> Cof_Match_BombWithBomb_Range;
    // MissionTypeEnum number -> seconds the turn waits after each credit of progress to such a
    // mission; types without an entry use Cof_CompleteMissionDefault.
    static inline thread_local OrderedMap<int32_t, float> Cof_CompleteMissionDelayTimeInfo;
    // PiecesEffectType number -> weight among the specials made from leftover steps. The entry order
    // is part of the data: the draw takes the first entry whose running total reaches it.
    static inline thread_local OrderedMap<int32_t, int32_t> Cof_StepToEffectWeight;

    // Folder in which Cof_SetConfigData(resourceName) resolves resource names; set by the app.
    static inline thread_local std::string ResourceRoot = ".";

    // Reads the YAML tuning text from the stream (a UTF-8 byte-order mark is skipped). Raises
    // MatchThree::ConfigError on malformed input; what was read before the failing key stays.
    static void Cof_SetConfigData(std::istream& input);
    // Reads the tuning file with the given resource name inside ResourceRoot. Absolute names and
    // names with a ".." component are refused. Script-callable.
    static void Cof_SetConfigData(const std::string& resourceName);
    // Sets the weight of one PiecesEffectType in Cof_StepToEffectWeight, appending it when absent.
    static void Cof_SetEffectCreateRatio(int32_t effectType, int32_t weight);

    // Invariant-culture number readers: white space around, an optional sign, no group separators.
    // Text that does not read (or is out of range) gives 0.
    static int32_t intParse(const std::string& text);
    static float floatParse(const std::string& text);
    // True only for the word "true" in any letter case, white space around allowed.
    static bool boolParse(const std::string& text);

    // How many settings the last successful load read (scalar settings plus the four collections).
    static int32_t settingsReadByLastLoad();

    // The scalar settings the reader fills, in reading order: each key, whether it sits in the model
    // section (else in the root mapping), and the setting of this thread it lands in.
    struct ScalarKey {
        const char* key;
        bool inModelSection;
        std::variant<int32_t*, float*, bool*> target;
    };
    static std::vector<ScalarKey> scalarKeys();
};
