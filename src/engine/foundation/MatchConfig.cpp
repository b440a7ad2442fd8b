/*
 * Loads the match tuning from YAML text into the per-thread static settings of MatchConfig. A
 * resource name is first resolved to a real file under the resource root; its bytes are parsed as
 * one YAML document, the chosen model picks one of two sections, and a table of key, place and
 * target drives the reading of the scalar settings. The lists, the mission delays and the effect
 * weights follow, the weights last because they are built from scalars just read. Structural
 * problems are raised as ConfigError, while a scalar whose text cannot be parsed becomes zero or
 * false. Settings are stored while reading goes on, so a load refused part-way keeps what it had
 * stored by then.
 */
#include "engine/foundation/MatchConfig.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace MatchThree {

// An empty key stands for a problem with the text as a whole, so the message is then the reason
// alone, without a stray ": " in front. With a key it reads like "Base_RowNum: missing", and the
// key is also kept apart so a caller need not cut it out of the message.
ConfigError::ConfigError(const std::string& key, const std::string& reason)
    : std::runtime_error(key.empty() ? reason : key + ": " + reason), key_(key) {}

}  // namespace MatchThree

namespace {

using MatchThree::ConfigError;

// Where a scalar setting's key is looked up: the root mapping, the model section, or the model
// section only when model A is chosen.
enum class Where { Root, Section, ModelASection };

// Mode switches whose other values the engine cannot play (its effect records would neither strike
// nor release, and the battle would never settle), so a file holding one is refused.
enum class Check { None, ModeZeroOrOne };

// One row of the reading table. The row holds all that readScalar needs, so a new scalar setting
// takes one new row and no new reading code.
struct ScalarSetting {
    // Points at a string literal, so the row owns nothing. It is both the YAML key that is looked
    // up and the key named in an error.
    const char* key;
    // Chooses the mapping the key is required in. The same key in the other mapping is not looked
    // at, so moving a key in the file means changing this too.
    Where where;
    // The pointer's type also picks the parser: int32_t goes through intParse, float through
    // floatParse and bool through boolParse. Changing the type of a setting in MatchConfig
    // therefore changes how its text is read, with no edit to the row.
    std::variant<int32_t*, float*, bool*> target;
    // Left out in most rows, which then accept whatever the parser returns. It is looked at only
    // for int32_t targets; on a float or bool row it would have no effect.
    Check check = Check::None;
};

// The scalar settings in reading order. Built at each load because the settings are per thread,
// and so are their addresses.
std::vector<ScalarSetting> scalarSettingsInReadOrder() {
    // The order decides which key is reported when several are bad, and which settings already
    // hold new values when a load is refused: rows above the failing one are stored, rows below it
    // are untouched. The type of each address selects the variant's alternative, so a setting of a
    // fourth type does not compile until readScalar and the variant know it.
    return {
        {"Option_DropModel", Where::Section, &MatchConfig::Cof_DropModel},
        {"Option_SwapInMatching", Where::Section, &MatchConfig::Cof_SwapInMatching},
        {"Option_EffectWithColor", Where::Section, &MatchConfig::Cof_EffectWithColor},
        {"Option_MatchSquare", Where::Section, &MatchConfig::Cof_MatchSquare},
        {"Option_MustSolutionGameStart", Where::Section, &MatchConfig::Cof_MustSolutionGameStart},
        {"Option_MaxColorWhenComplete", Where::Section, &MatchConfig::Cof_MaxColorWhenComplete},
        {"Option_NormalMatchWaitDrop", Where::Section, &MatchConfig::Cof_NormalMatchWaitDrop},
        {"Option_ColorEffectMatchCombineEnable", Where::Section, &MatchConfig::Cof_ColorEffectMatchCombineEnable},
        {"Option_ColorEffectMatchForbidTargetBeMatch", Where::Section, &MatchConfig::Cof_ColorEffectMatchForbidTargetBeMatch},
        {"Option_ColorWithNormalEffectBreakWithTopEle", Where::Section, &MatchConfig::Cof_ColorWithNormalEffectBreakWithTopEle},
        {"Option_FenceMatchEnable", Where::Section, &MatchConfig::Cof_FenceMatchEnable},
        {"Option_FenceBreakNormalRoundMatch", Where::Section, &MatchConfig::Cof_FenceBreakNormalRoundMatch},
        {"Option_BlackCandyMatchMode", Where::Section, &MatchConfig::Cof_BlackCandyMatchMode},
        {"Option_HoneyBearClearWhenComplete", Where::Section, &MatchConfig::Cof_HoneyBearClearWhenComplete},
        {"Option_IceBearCollectImmediately", Where::Section, &MatchConfig::Cof_IceBearCollectImmediately},
        {"Option_JellyBombTriggerImmediately", Where::Section, &MatchConfig::Cof_JellyBombTriggerImmediately},
        {"Option_MushroomCollectImmediately", Where::Section, &MatchConfig::Cof_MushroomCollectImmediately},
        {"Option_SwapWithEmptyPosEnable", Where::Section, &MatchConfig::Cof_SwapWithEmptyPosEnable},
        {"Option_EggBroodImmediately", Where::Section, &MatchConfig::Cof_EggBroodImmediately},
        {"Option_ObstacleControl", Where::Section, &MatchConfig::Cof_ObstacleControl},
        {"Option_ChameleonType", Where::Section, &MatchConfig::Cof_ChameleonType},
        {"Option_VerticalMatchUnlock", Where::Section, &MatchConfig::Cof_VerticalMatchUnlockType, Check::ModeZeroOrOne},
        {"Option_BombMatchHandleType", Where::Section, &MatchConfig::Cof_BombMatchHandleType, Check::ModeZeroOrOne},
        {"Option_BombPropMatchHandleType", Where::Section, &MatchConfig::Cof_BombPropMatchHandleType, Check::ModeZeroOrOne},
        {"Option_BombWithBombHandleType", Where::Section, &MatchConfig::Cof_BombWithBombHandleType, Check::ModeZeroOrOne},
        {"Option_ColorWithColorMatchModel", Where::Section, &MatchConfig::Cof_ColorWithColorMatchModel},
        {"Option_CrossMatchBreakEnable", Where::Section, &MatchConfig::Cof_CrossMatchBreakEnable},
        {"Option_NeedCombineProcess", Where::Section, &MatchConfig::Cof_NeedCombineProcess},
        {"Option_EnhanceColourEffectRoundMatch", Where::Section, &MatchConfig::Cof_EnhanceColourEffectRoundMatch},
        {"Option_StepToEffectHorizontal", Where::Section, &MatchConfig::Cof_StepToEffectHorizontal},
        {"Option_StepToEffectVertical", Where::Section, &MatchConfig::Cof_StepToEffectVertical},
        {"Option_StepToEffectBomb", Where::Section, &MatchConfig::Cof_StepToEffectBomb},
        {"Option_StepToEffectFish", Where::Section, &MatchConfig::Cof_StepToEffectFish},
        {"Base_TileWidth", Where::Root, &MatchConfig::Cof_TileWidth},
        {"Base_TileHeight", Where::Root, &MatchConfig::Cof_TileHeight},
        {"Base_ColumnNum", Where::Root, &MatchConfig::Cof_ColumnNum},
        {"Base_RowNum", Where::Root, &MatchConfig::Cof_RowNum},
        {"Base_SlantDropSpeed", Where::ModelASection, &MatchConfig::Cof_SlantDropSpeed},
        {"Base_SlantDropGapWithNeighbor", Where::ModelASection, &MatchConfig::Cof_SlantDropGapWithNeighbor},
        {"Base_TransDropSpeedStart", Where::ModelASection, &MatchConfig::Cof_TransDropSpeedStart},
        {"Base_VerticalDropSpeedStart", Where::Section, &MatchConfig::Cof_VerticalDropSpeedStart},
        {"Base_VerticalDropSpeedUp", Where::Section, &MatchConfig::Cof_VerticalDropSpeedUp},
        {"Base_VerticalDropMaxSpeed", Where::Section, &MatchConfig::Cof_VerticalDropMaxSpeed},
        {"Time_CompleteMissionDefault", Where::Root, &MatchConfig::Cof_CompleteMissionDefault},
        {"Time_AutoMatchTimeGap", Where::Root, &MatchConfig::Cof_AutoMatchTimeGap},
        {"Time_StepToEffectOverWait", Where::Root, &MatchConfig::Cof_Time_StepToEffectOverWait},
        {"Time_DropOverDelay", Where::Root, &MatchConfig::Cof_Time_DropOverDelay},
        {"Time_DelayIntoAllComplete", Where::Root, &MatchConfig::Cof_Time_DelayIntoAllComplete},
        {"Time_HoneyAutoMatchDelay", Where::Root, &MatchConfig::Cof_Time_HoneyAutoMatchDelay},
        {"Time_SwapPieces", Where::Root, &MatchConfig::Cof_SwapPiecesTime},
        {"Time_SwapBackPieces", Where::Root, &MatchConfig::Cof_SwapBackPiecesTime},
        {"Time_ForceSwap", Where::Root, &MatchConfig::Cof_ForceSwapTime},
        {"Time_ShuffleWait", Where::Root, &MatchConfig::Cof_ShuffleWaitTime},
        {"Time_UseItemShuffleWait", Where::Root, &MatchConfig::Cof_UseItemShuffleWaitTime},
        {"Time_RandomChangeToEffect", Where::Root, &MatchConfig::Cof_RandomChangeToEffectWaitTime},
        {"Time_PiecesMatchNeed", Where::Root, &MatchConfig::Cof_PiecesMatchNeedTime},
        {"Time_PiecesCombine", Where::Root, &MatchConfig::Cof_PiecesCombineTime},
        {"Time_FishRoundWaitTime", Where::Root, &MatchConfig::Cof_FishRoundWaitTime},
        {"Time_FishRoundLockFill", Where::Root, &MatchConfig::Cof_FishRoundLockFillTime},
        {"Time_FishFlyWaitTime", Where::Root, &MatchConfig::Cof_FishFlyWaitTime},
        {"Time_HorizontalMatchWait_1", Where::Root, &MatchConfig::Cof_HorizontalMatchWaitTime_1},
        {"Time_HorizontalMatchWait_2", Where::Root, &MatchConfig::Cof_HorizontalMatchWaitTime_2},
        {"Time_HorizontalMatchGap", Where::Root, &MatchConfig::Cof_HorizontalMatchGapTime},
        {"Time_VerticalMatchWait_1", Where::Root, &MatchConfig::Cof_VerticalMatchWaitTime_1},
        {"Time_VerticalMatchWait_2", Where::Root, &MatchConfig::Cof_VerticalMatchWaitTime_2},
        {"Time_VerticalMatchGap", Where::Root, &MatchConfig::Cof_VerticalMatchGapTime},
        {"Time_BombMatchWait_1", Where::Root, &MatchConfig::Cof_BombMatchWaitTime_1},
        {"Time_BombMatchWait_2", Where::Root, &MatchConfig::Cof_BombMatchWaitTime_2},
        {"Time_BombMatchGap", Where::Root, &MatchConfig::Cof_BombMatchGapTime},
        {"Time_BombPropMatchWait_1", Where::Root, &MatchConfig::Cof_BombPropMatchWaitTime_1},
        {"Time_BombPropMatchWait_2", Where::Root, &MatchConfig::Cof_BombPropMatchWaitTime_2},
        {"Time_BombPropMatchGap", Where::Root, &MatchConfig::Cof_BombPropMatchGapTime},
        {"Time_LineWithLineWait_1", Where::Root, &MatchConfig::Cof_LineWithLineWaitTime_1},
        {"Time_BombWithLineCenterBombWait", Where::Root, &MatchConfig::Cof_BombWithLineCenterBombWaitTime},
        {"Time_BombWithLineWait_1", Where::Root, &MatchConfig::Cof_BombWithLineWaitTime_1},
        {"Time_BombWithLineWait_2", Where::Root, &MatchConfig::Cof_BombWithLineWaitTime_2},
        {"Time_BombWithBombWait_1", Where::Root, &MatchConfig::Cof_BombWithBombWaitTime_1},
        {"Time_BombWithBombWait_2", Where::Root, &MatchConfig::Cof_BombWithBombWaitTime_2},
        {"Time_BombWithBombGap", Where::Root, &MatchConfig::Cof_BombWithBombGapTime},
        {"Time_FishWithLineWait_1", Where::Root, &MatchConfig::Cof_FishWithLineWaitTime_1},
        {"Time_FishWithFishWait_1", Where::Root, &MatchConfig::Cof_FishWithFishWaitTime_1},
        {"Time_FishWithBombWait_1", Where::Root, &MatchConfig::Cof_FishWithBombWaitTime_1},
        {"Time_FishWithFishFly", Where::Root, &MatchConfig::Cof_FishWithFishFlyTime},
        {"Time_EffectColorWithEffectEachWait", Where::Root, &MatchConfig::Cof_EffectColorWithEffectEachWaitTime},
        {"Time_EffectColorWithEffectWait_1", Where::Root, &MatchConfig::Cof_EffectColorWithEffectWaitTime_1},
        {"Time_EffectColorWithEffectWait_2", Where::Root, &MatchConfig::Cof_EffectColorWithEffectWaitTime_2},
        {"Time_ColorEffectMatchEachWait", Where::Root, &MatchConfig::Cof_ColorEffectMatchEachWaitTime},
        {"Time_ColorEffectMatchWait_1", Where::Root, &MatchConfig::Cof_ColorEffectMatchWaitTime_1},
        {"Time_ColorEffectMatchWait_2", Where::Root, &MatchConfig::Cof_ColorEffectMatchWaitTime_2},
        {"Time_ColorWithColorMatchGap", Where::Root, &MatchConfig::Cof_ColorWithColorMatchGapTime},
        {"Time_ColorWithColorMatchWait", Where::Root, &MatchConfig::Cof_ColorWithColorMatchWaitTime},
        {"Time_ColorWithColorMatch", Where::Root, &MatchConfig::Cof_ColorWithColorMatchTime},
        {"Time_UsePropRandomMatchWait", Where::Root, &MatchConfig::Cof_UsePropRandomMatchWaitTime},
        {"Time_UsePropCrossMatchWait", Where::Root, &MatchConfig::Cof_UsePropCrossMatchWaitTime},
        {"Time_UsePropBombMatchWait", Where::Root, &MatchConfig::Cof_UsePropBombMatchWaitTime},
        {"Time_UsePropSingleMatchWait", Where::Root, &MatchConfig::Cof_UsePropSingleMatchWaitTime},
        {"Time_UsePropHorMatchWait", Where::Root, &MatchConfig::Cof_UsePropHorMatchWaitTime},
        {"Time_UsePropVerMatchWait", Where::Root, &MatchConfig::Cof_UsePropVerMatchWaitTime},
        {"Time_ShowAllComplete", Where::Root, &MatchConfig::Cof_ShowAllCompleteTime},
        {"Time_StepToEffectGap", Where::Root, &MatchConfig::Cof_StepToEffectGapTime},
        {"Time_StepToEffectFly", Where::Root, &MatchConfig::Cof_StepToEffectFlyTime},
        {"Time_MoveLineTipsGapTime", Where::Root, &MatchConfig::Cof_MoveLineTipsGapTime},
        {"Time_FlyJumpWait", Where::Root, &MatchConfig::Cof_FlyJumpWaitTime},
        {"Time_FlyBreakDown", Where::Root, &MatchConfig::Cof_Time_FlyBreakDown},
        {"Time_TransBoardWait", Where::Root, &MatchConfig::Cof_TransBoardWaitTime},
        {"Time_JellyCakeBombMatchWait", Where::Root, &MatchConfig::Cof_JellyCakeBombMatchWaitTime},
        {"Time_JellyCakeBombMatchGap", Where::Root, &MatchConfig::Cof_JellyCakeBombMatchGapTime},
        {"Time_MagicStoneMatchWait", Where::Root, &MatchConfig::Cof_MagicStoneMatchWaitTime},
        {"Time_MagicStoneBombGap", Where::Root, &MatchConfig::Cof_MagicStoneBombGapTime},
        {"Time_MagicBoxWaitStrike", Where::Root, &MatchConfig::Cof_MagicBoxWaitStrikeTime},
        {"Time_MagicBoxHandleMatch", Where::Root, &MatchConfig::Cof_MagicBoxHandleMatchTime},
        {"Time_MagicBoxRecover", Where::Root, &MatchConfig::Cof_MagicBoxRecoverTime},
        {"Time_BalloonCombineToStart", Where::Root, &MatchConfig::Cof_BalloonCombineToStartTime},
        {"Time_BalloonStartToBomb", Where::Root, &MatchConfig::Cof_BalloonStartToBombTime},
        {"Time_BalloonBombToEnd", Where::Root, &MatchConfig::Cof_BalloonBombToEndTime},
        {"Time_EggBroodWait", Where::Root, &MatchConfig::Cof_EggBroodWaitTime},
        {"Time_RocketShellWaitLuanch", Where::Root, &MatchConfig::Cof_RocketShellWaitLuanchTime},
        {"Time_RocketShellRecover", Where::Root, &MatchConfig::Cof_RocketShellRecoverTime},
        {"Time_RocketGapEachSpread", Where::Root, &MatchConfig::Cof_RocketGapTimeEachSpread},
        {"Time_MatchItemIceCake", Where::Root, &MatchConfig::Cof_MatchTime_ItemIceCake},
        {"Time_MatchItemSnowCake", Where::Root, &MatchConfig::Cof_MatchTime_ItemSnowCake},
        {"Time_MatchItemLamp", Where::Root, &MatchConfig::Cof_MatchTime_ItemLamp},
        {"Time_MatchItemChocolate", Where::Root, &MatchConfig::Cof_MatchTime_ItemChocolate},
        {"Time_MatchItemColourStone", Where::Root, &MatchConfig::Cof_MatchTime_ItemColourStone},
        {"Time_MatchItemIceBrick", Where::Root, &MatchConfig::Cof_MatchTime_ItemIceBrick},
        {"Time_MatchItemBlackCandy", Where::Root, &MatchConfig::Cof_MatchTime_ItemBlackCandy},
        {"Time_MatchItemBlackCandyGap", Where::Root, &MatchConfig::Cof_MatchTime_ItemBlackCandyGap},
        {"Time_MatchItemHardStone", Where::Root, &MatchConfig::Cof_MatchTime_ItemHardStone},
        {"Time_MatchItemVine", Where::Root, &MatchConfig::Cof_MatchTime_ItemVine},
        {"Time_MatchItemHoney", Where::Root, &MatchConfig::Cof_MatchTime_ItemHoney},
        {"Time_MatchItemFly", Where::Root, &MatchConfig::Cof_MatchTime_ItemFly},
        {"Time_MatchItemMarshmallow_Lump", Where::Root, &MatchConfig::Cof_MatchTime_ItemMarshmallow_Lump},
        {"Time_MatchItemMarshmallow_Net", Where::Root, &MatchConfig::Cof_MatchTime_ItemMarshmallow_Net},
        {"Time_MatchItemFence", Where::Root, &MatchConfig::Cof_MatchTime_ItemFence},
        {"Time_MatchItemFruitDish", Where::Root, &MatchConfig::Cof_MatchTime_ItemFruitDish},
        {"Time_MatchItemMushroom", Where::Root, &MatchConfig::Cof_MatchTime_ItemMushroom},
        {"Time_MatchItemIceBox", Where::Root, &MatchConfig::Cof_MatchTime_ItemIceBox},
        {"Time_MatchTimeBearBottomIce", Where::Root, &MatchConfig::Cof_MatchTime_ItemBearBottomIce},
        {"Time_MatchTimeItemSafeBox", Where::Root, &MatchConfig::Cof_MatchTime_ItemSafeBox},
        {"Time_MatchTimeItemCatNest", Where::Root, &MatchConfig::Cof_MatchTime_ItemCatNest},
        {"Time_MatchTimeItemCat", Where::Root, &MatchConfig::Cof_MatchTime_ItemCat},
        {"Time_MatchTimeMailBox", Where::Root, &MatchConfig::Cof_MatchTime_ItemMailBox},
        {"Time_MatchTimeCurtain", Where::Root, &MatchConfig::Cof_MatchTime_ItemCurtain},
        {"Time_MatchTimePotion", Where::Root, &MatchConfig::Cof_MatchTime_ItemPotion},
        {"Time_MatchItemCollectionCreate", Where::Root, &MatchConfig::Cof_MatchTime_ItemCollectionCreate},
        {"Time_MatchItemDrill", Where::Root, &MatchConfig::Cof_MatchTime_ItemDrill},
        {"Time_MatchItemPoppingCandy", Where::Root, &MatchConfig::Cof_MatchTime_ItemPoppingCandy},
        {"Time_MatchItemCupHolder", Where::Root, &MatchConfig::Cof_MatchTime_ItemCupHolder},
        {"Time_MatchItemBowlingBox", Where::Root, &MatchConfig::Cof_MatchTime_ItemBowlingBox},
        {"Time_MatchItemBowlingDoor", Where::Root, &MatchConfig::Cof_MatchTime_ItemBowlingDoor},
        {"Time_CatHideTime", Where::Root, &MatchConfig::Cof_Time_CatHide},
        {"Time_CatAppearTime", Where::Root, &MatchConfig::Cof_Time_CatAppear},
        {"Time_MailBoxDelayClose", Where::Root, &MatchConfig::Cof_Time_MailBox_DelayClose},
        {"Time_MatchRecover_Walnut", Where::Root, &MatchConfig::Cof_MatchRecoverTime_Walnut},
        {"Time_MatchRecoverEgg", Where::Root, &MatchConfig::Cof_MatchRecoverTime_Egg},
        {"Time_MatchRecoverRocketShell", Where::Root, &MatchConfig::Cof_MatchRecoverTime_RocketShell},
        {"Time_MatchRecoverPoppingCandy", Where::Root, &MatchConfig::Cof_MatchRecoverTime_PoppingCandy},
        {"Time_MatchRecoverMagicStone", Where::Root, &MatchConfig::Cof_MatchRecoverTime_MagicStone},
        {"Time_MatchRecoverMagicBox", Where::Root, &MatchConfig::Cof_MatchRecoverTime_MagicBox},
        {"Time_MatchRecoverJellyCake", Where::Root, &MatchConfig::Cof_MatchRecoverTime_JellyCake},
        {"Time_MatchRecoverFruitDish", Where::Root, &MatchConfig::Cof_MatchRecoverTime_FruitDish},
        {"Time_MatchRecoverJellyBomb", Where::Root, &MatchConfig::Cof_MatchRecoverTime_JellyBomb},
        {"Time_PiecesChangeColor", Where::Root, &MatchConfig::Cof_Time_PiecesChangeColor},
        {"Time_ChocolateSpread", Where::Root, &MatchConfig::Cof_Time_ChocolateSpread},
        {"Time_ChocolateGrow", Where::Root, &MatchConfig::Cof_Time_ChocolateGrow},
        {"Time_MarshmallowSpread", Where::Root, &MatchConfig::Cof_Time_MarshmallowSpread},
        {"Time_LampAutoUpgrade", Where::Root, &MatchConfig::Cof_Time_LampAutoUpgrade},
        {"Time_CollectionCreateFly", Where::Root, &MatchConfig::Cof_Time_CollectionCreateFly},
        {"Time_DrillWaitStrike", Where::Root, &MatchConfig::Cof_Time_DrillWaitStrike},
        {"Time_DrillStrikeInterval", Where::Root, &MatchConfig::Cof_Time_DrillStrikeInterval},
        {"Time_Skill_Failed", Where::Root, &MatchConfig::Cof_Time_Skill_Failed},
        {"Time_Skill_VineCreate", Where::Root, &MatchConfig::Cof_Time_Skill_VineCreate},
        {"Time_Skill_SnowCakeUpgrade", Where::Root, &MatchConfig::Cof_Time_Skill_SnowCakeUpgrade},
        {"Time_Skill_IceBrickUpgrade", Where::Root, &MatchConfig::Cof_Time_Skill_IceBrickUpgrade},
        {"Time_Skill_ChocolateCreate", Where::Root, &MatchConfig::Cof_Time_Skill_ChocolateCreate},
        {"Time_Skill_ColourStoneCreate", Where::Root, &MatchConfig::Cof_Time_Skill_ColourStoneCreate},
        {"Time_Skill_HoneyUpgrade", Where::Root, &MatchConfig::Cof_Time_Skill_HoneyUpgrade},
        {"Time_Skill_MushroomUpgrade", Where::Root, &MatchConfig::Cof_Time_Skill_MushroomUpgrade},
        {"Time_Skill_HardStoneUpgrade", Where::Root, &MatchConfig::Cof_Time_Skill_HardStoneUpgrade},
        {"Time_Skill_CollectionSwap", Where::Root, &MatchConfig::Cof_Time_Skill_CollectionSwap},
        {"Time_Skill_StealPieces", Where::Root, &MatchConfig::Cof_Time_Skill_StealPieces},
        {"Time_Skill_RepairFence", Where::Root, &MatchConfig::Cof_Time_Skill_RepairFence},
        {"Time_Skill_FreezeEgg", Where::Root, &MatchConfig::Cof_Time_Skill_FreezeEgg},
        {"Time_Skill_RestoreEgg", Where::Root, &MatchConfig::Cof_Time_Skill_RestoreEgg},
        {"Time_Skill_LampUpgrade", Where::Root, &MatchConfig::Cof_Time_Skill_LampUpgrade},
        {"Time_Skill_WipeOffJam", Where::Root, &MatchConfig::Cof_Time_Skill_WipeOffJam},
        {"Time_Skill_CreateHorVerEffect", Where::Root, &MatchConfig::Cof_Time_Skill_CreateHorVerEffect},
        {"Time_Skill_CreateBombEffect", Where::Root, &MatchConfig::Cof_Time_Skill_CreateBombEffect},
        {"Time_Skill_CreateColorEffect", Where::Root, &MatchConfig::Cof_Time_Skill_CreateColorEffect},
        {"Time_Skill_CreateBombLineEffect", Where::Root, &MatchConfig::Cof_Time_Skill_CreateBombLineEffect},
        {"Time_Skill_CreateFishEffect", Where::Root, &MatchConfig::Cof_Time_Skill_CreateFishEffect},
        {"Time_Skill_DelayWaitGameOver", Where::Root, &MatchConfig::Cof_Time_Skill_DelayWaitGameOver},
        {"Score_ItemSnowCake", Where::Root, &MatchConfig::Cof_Score_ItemSnowCake},
        {"Score_ItemHardStone", Where::Root, &MatchConfig::Cof_Score_ItemHardStone},
        {"Score_ItemLamp", Where::Root, &MatchConfig::Cof_Score_ItemLamp},
        {"Score_ItemVine", Where::Root, &MatchConfig::Cof_Score_ItemVine},
        {"Score_ItemIceBrick", Where::Root, &MatchConfig::Cof_Score_ItemIceBrick},
        {"Score_ItemChocolate", Where::Root, &MatchConfig::Cof_Score_ItemChocolate},
        {"Score_ItemFly", Where::Root, &MatchConfig::Cof_Score_ItemFly},
        {"Score_ItemIceBox", Where::Root, &MatchConfig::Cof_Score_ItemIceBox},
        {"Score_ItemIceCake", Where::Root, &MatchConfig::Cof_Score_ItemIceCake},
        {"Score_ItemEgg", Where::Root, &MatchConfig::Cof_Score_ItemEgg},
        {"Score_ItemColourStone", Where::Root, &MatchConfig::Cof_Score_ItemColourStone},
        {"Score_ItemBearBottomIce", Where::Root, &MatchConfig::Cof_Score_ItemBearBottomIce},
        {"Score_BearInHoney", Where::Root, &MatchConfig::Cof_Score_BearInHoney},
        {"Score_ItemJellyCake", Where::Root, &MatchConfig::Cof_Score_ItemJellyCake},
        {"Score_ItemMagicBox", Where::Root, &MatchConfig::Cof_Score_ItemMagicBox},
        {"Score_ItemMarshmallow", Where::Root, &MatchConfig::Cof_Score_ItemMarshmallow},
        {"Score_ItemMailBox", Where::Root, &MatchConfig::Cof_Score_ItemMailBox},
        {"Score_ItemSafeBox", Where::Root, &MatchConfig::Cof_Score_ItemSafeBox},
        {"Score_ItemPotion", Where::Root, &MatchConfig::Cof_Score_ItemPotion},
        {"Score_ItemCatNest", Where::Root, &MatchConfig::Cof_Score_ItemCatNest},
        {"Score_ItemCat", Where::Root, &MatchConfig::Cof_Score_ItemCat},
        {"Score_ItemCollectionCreate", Where::Root, &MatchConfig::Cof_Score_ItemCollectionCreate},
        {"Score_ItemCupHolder", Where::Root, &MatchConfig::Cof_Score_ItemCupHolder},
    };
}

// Written as the last step of a successful load. A refused load leaves the count of the load
// before it, and a thread that has loaded nothing sees 0.
thread_local int32_t lastLoadSettingCount = 0;

// The range from tab to carriage return covers tab, line feed, vertical tab, form feed and
// carriage return. Spelling it out keeps the result independent of the C locale, which
// std::isspace is not.
bool isNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a view into the caller's characters, not a copy, so the text must outlive the result.
// Text of white space alone comes back empty, and the parsers turn that into zero or false.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isNumberWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isNumberWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A trimmed number split at its optional sign. The standard readers take "-" but not "+", so the
// text handed to them keeps a "-" and drops a "+".
struct SignedNumber {
    // What std::from_chars is given: "-12" stays "-12", while "+12" becomes "12".
    std::string_view forReader;
    // What the format checks look at, with one sign at most removed. A second sign is still in
    // here, so it fails those checks.
    std::string_view unsignedPart;
};

// For " -12 " this gives "-12" for the reader and "12" for the checks. Both views point into the
// argument, so it must not be a temporary that dies before they are used.
SignedNumber splitSign(const std::string& text) {
    const std::string_view number = trimmed(text);
    // For "+-5" both parts become "-5". The reader alone would accept that as minus five; it is
    // the digit check on unsignedPart that refuses it.
    if (!number.empty() && number.front() == '+') return {number.substr(1), number.substr(1)};
    if (!number.empty() && number.front() == '-') return {number, number.substr(1)};
    return {number, number};
}

// A plain range test, since std::isdigit is undefined for negative char values, which bytes of
// non-ASCII text can be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns how many digits follow, not where they end, so callers add it to their own position.
// Starting exactly at the end of the text is allowed and gives 0.
std::size_t digitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - from;
}

// A decimal number without sign: digits, an optional "." with digits (one side may be empty, not
// both) and an optional exponent. Anything else ("inf", "nan", hex, group separators) is refused.
bool isPlainDecimal(std::string_view text) {
    // From here on pos is the first character not yet accepted. For "12.5e-3" it goes to 2 after
    // the whole digits, 4 after the fraction, 5 after the "e", 6 after the sign and 7 after the
    // exponent, which is the length, so the text is accepted.
    std::size_t pos = digitRun(text, 0);
    // Counts digits on both sides of the point together, so that either side may be empty: "5."
    // and ".5" each end with one digit.
    std::size_t mantissaDigits = pos;
    if (pos < text.size() && text[pos] == '.') {
        std::size_t fraction = digitRun(text, pos + 1);
        mantissaDigits += fraction;
        // The extra 1 steps over the point itself, also when no digit follows it.
        pos += 1 + fraction;
    }
    // Refuses the empty text, a lone ".", and text such as "e5" or "inf" that has no digit where
    // the mantissa should be.
    if (mantissaDigits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        std::size_t exponent = digitRun(text, pos);
        // An "e" must be followed by at least one digit, so "1e" and "1e+" are refused instead of
        // being read as 1.
        if (exponent == 0) return false;
        pos += exponent;
    }
    // Leftover characters refuse the text: "0x10" stops at 1 of 4 and "1,5" at 1 of 3.
    return pos == text.size();
}

// The keys of a mapping, looked up by their text. The first of two equal keys wins.
class MappingIndex {
public:
    // Reads the mapping once into a hash table, since some two hundred keys are looked up and a
    // YAML node would search its entries one after another for each. Keys that are themselves
    // sequences or mappings are passed over, as no setting could ask for them.
    explicit MappingIndex(const YAML::Node& mapping) {
        for (const auto& entry : mapping) {
            // try_emplace does nothing when the key is already there, which is what makes the
            // first of two equal keys win; an assignment here would make the last one win.
            if (entry.first.IsScalar()) nodes_.try_emplace(entry.first.Scalar(), entry.second);
        }
    }

    // Only an absent key is refused. A key with nothing after it is found and returned as a null
    // node, and the caller decides whether that will do. The reference points into this index and
    // is valid as long as the index lives.
    const YAML::Node& require(const std::string& key) const {
        auto it = nodes_.find(key);
        if (it == nodes_.end()) throw ConfigError(key, "missing");
        return it->second;
    }

private:
    // A YAML::Node is a handle on shared tree data, so storing one does not copy the content below
    // it.
    std::unordered_map<std::string, YAML::Node> nodes_;
};

// A null node ("key:" with nothing after it) reads as empty text, like any other scalar.
bool isScalarLike(const YAML::Node& node) { return node.IsScalar() || node.IsNull(); }

// Turns a null node into empty text, which the parsers read as 0, 0.0 or false. Call it only after
// isScalarLike has accepted the node: a sequence or mapping would come back as empty text too and
// so pass for an empty value.
std::string scalarText(const YAML::Node& node) { return node.IsScalar() ? node.Scalar() : std::string(); }

// Stores one setting through its row's target. It throws for a node of the wrong shape and for a
// refused mode, not for unreadable text: "abc" for an int32_t setting stores 0.
void readScalar(const ScalarSetting& setting, const YAML::Node& node) {
    if (!isScalarLike(node)) throw ConfigError(setting.key, "must be a single value, not a sequence or mapping");
    const std::string text = scalarText(node);
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            // The branch is picked at compile time from the pointer type the variant holds. The
            // last branch takes whatever is neither int32_t nor float, so a new type in the
            // variant needs its own branch above it.
            if constexpr (std::is_same_v<T, int32_t>) {
                int32_t value = MatchConfig::intParse(text);
                // Tested before the target is written, so a refused mode leaves the old value: "2"
                // for Option_BombMatchHandleType throws and the setting stays as it was. Empty or
                // unreadable text has already become 0 by now and passes.
                if (setting.check == Check::ModeZeroOrOne && value != 0 && value != 1)
                    throw ConfigError(setting.key, "unsupported mode (the engine plays 0 and 1)");
                *target = value;
            } else if constexpr (std::is_same_v<T, float>) {
                *target = MatchConfig::floatParse(text);
            } else {
                *target = MatchConfig::boolParse(text);
            }
        },
        setting.target);
}

// Tells readIntList whether the entries are taken two by two, as the bomb ranges are, or singly.
enum class Pairs { No, Yes };

// Replaces the list with the sequence's entries; the list keeps its content when the node is refused.
void readIntList(const MappingIndex& root, const std::string& key, std::vector<int32_t>& list, Pairs pairs) {
    // The reference stays valid for the whole method because the index behind it is owned by the
    // caller.
    const YAML::Node& node = root.require(key);
    // A key with nothing after it is a null node and is refused here; an empty list has to be
    // written as "[]", which then empties the setting.
    if (!node.IsSequence()) throw ConfigError(key, "must be a sequence");
    // Collected aside and moved into the setting at the very end, which is what lets a throw in
    // the loop or in the pair check leave the old list whole.
    std::vector<int32_t> values;
    values.reserve(node.size());
    for (const auto& entry : node) {
        if (!isScalarLike(entry)) throw ConfigError(key, "every entry must be a single value");
        // An entry that is not a whole number is kept as 0 and not dropped, so the later entries
        // keep their places and a pair is not torn apart.
        values.push_back(MatchConfig::intParse(scalarText(entry)));
    }
    // Four entries such as 0, 1, 1, 0 make the two offsets (0, 1) and (1, 0); three entries would
    // leave a column without its row. Zero entries pass, as zero is even.
    if (pairs == Pairs::Yes && values.size() % 2 != 0)
        throw ConfigError(key, "must hold pairs of column and row offsets (an even number of entries)");
    list = std::move(values);
}

// Reads the table from mission type to delay. As with the lists, it is built aside and replaces
// the old table as a whole, so entries of an earlier load do not linger. An empty mapping is
// accepted and gives an empty table.
void readMissionDelays(const MappingIndex& root) {
    const std::string key = "CompleteMissionDelayTimeInfo";
    const YAML::Node& node = root.require(key);
    if (!node.IsMap()) throw ConfigError(key, "must be a mapping");
    OrderedMap<int32_t, float> delays;
    for (const auto& entry : node) {
        if (!isScalarLike(entry.first) || !isScalarLike(entry.second))
            throw ConfigError(key, "keys and values must be single values");
        // Keys are compared as numbers, after parsing, so "1" and "01" collide although the YAML
        // text holds two different keys. Two keys that cannot be read both become 0 and collide as
        // well. Unlike MappingIndex, which keeps the first of two equal keys, this refuses the
        // file.
        if (!delays.try_add(MatchConfig::intParse(scalarText(entry.first)), MatchConfig::floatParse(scalarText(entry.second))))
            throw ConfigError(key, "two keys read as the same mission type");
    }
    MatchConfig::Cof_CompleteMissionDelayTimeInfo = std::move(delays);
}

// The steps depend on each other: the model has to be known before a section is chosen, the
// section before the scalars are read, and the scalars before the weights are filled. The shape of
// the document and the presence of the section are checked before the first setting is written, so
// a text refused for those changes nothing.
void readTuningText(std::string_view text) {
    // substr shortens itself to the text's length, so a text of fewer than three bytes compares as
    // different and nothing is removed.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());

    // One document only: reading on past the first would let stray text (a lone ",") keep the
    // parser producing empty documents without end.
    YAML::Node document;
    try {
        document = YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        // Only the position: the parser's own message may quote the text.
        throw ConfigError("", "not valid YAML (line " + std::to_string(error.mark.line + 1) + ", column " +
                                  std::to_string(error.mark.column + 1) + ")");
    }
    // Empty text, or text of comments alone, gives a null node. The mapping test below would
    // refuse it too; asking first gives a message that says what is the matter.
    if (!document.IsDefined() || document.IsNull()) throw ConfigError("", "the text holds no YAML document");
    if (!document.IsMap()) throw ConfigError("", "the root of the tuning text must be a mapping");
    const MappingIndex root(document);

    const YAML::Node& modelNode = root.require("Option_GameModel");
    if (!isScalarLike(modelNode)) throw ConfigError("Option_GameModel", "must be a single value, not a sequence or mapping");
    // Only the value 1 chooses model A. Any other number, an empty value and unreadable text,
    // which intParse turns into 0, all choose model B.
    const bool modelA = MatchConfig::intParse(scalarText(modelNode)) == 1;
    // Just the chosen section is required and read. The other may be missing or incomplete, and
    // its content goes unnoticed.
    const std::string sectionKey = modelA ? "Option_Model_A" : "Option_Model_B";
    const YAML::Node& sectionNode = root.require(sectionKey);
    if (!sectionNode.IsMap()) throw ConfigError(sectionKey, "must be a mapping");
    const MappingIndex section(sectionNode);

    int32_t read = 0;
    for (const ScalarSetting& setting : scalarSettingsInReadOrder()) {
        // With model B these rows are neither required nor counted, and their settings keep what
        // they held before, such as the values of an earlier model A load. There are three of
        // them, so a model B load reports three settings fewer.
        if (setting.where == Where::ModelASection && !modelA) continue;
        // There are no defaults: a key missing from its mapping ends the load with an error that
        // names it.
        readScalar(setting, (setting.where == Where::Root ? root : section).require(setting.key));
        ++read;
    }

    readIntList(root, "ExcludePiecesType", MatchConfig::Cof_ExcludePiecesType, Pairs::No);
    readIntList(root, "Match_Bomb_Range", MatchConfig::Cof_Match_Bomb_Range, Pairs::Yes);
    readIntList(root, "Match_BombWithBomb_Range", MatchConfig::Cof_Match_BombWithBomb_Range, Pairs::Yes);
    readMissionDelays(root);
    // The three lists and the mission delay table count as one setting each, however many entries
    // they hold. Option_GameModel is not counted.
    read += 4;

    // Has to come after the scalar loop, which has just stored the four values used here. Clearing
    // first also drops whatever Cof_SetEffectCreateRatio had added or replaced, so such changes
    // last only until the next load.
    auto& weights = MatchConfig::Cof_StepToEffectWeight;
    weights.clear();
    weights.insert_or_assign(1, MatchConfig::Cof_StepToEffectFish);
    weights.insert_or_assign(2, MatchConfig::Cof_StepToEffectVertical);
    weights.insert_or_assign(3, MatchConfig::Cof_StepToEffectHorizontal);
    weights.insert_or_assign(4, MatchConfig::Cof_StepToEffectBomb);
    lastLoadSettingCount = read;
}

// Resolves a resource name inside MatchConfig::ResourceRoot. The name comes from scripts, so it may
// not leave the root: absolute names and ".." are refused, and a link that leads outside is too.
std::filesystem::path resolveResource(const std::string& name) {
    namespace fs = std::filesystem;
    // Despite its name it is known to be relative only once the checks below have passed.
    const fs::path relative(name);
    if (name.empty()) throw ConfigError(name, "empty resource name");
    // Asks for any root part, not only for a fully absolute path. On Windows "C:file" and "\file"
    // are not absolute, yet joining them to the root folder would replace part or all of it.
    if (relative.has_root_path()) throw ConfigError(name, "absolute paths are not allowed");
    // Compares whole path components, so a name like "a..b" is accepted. A name such as "a/../b"
    // is refused even though it would end up inside the root.
    if (std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; }))
        throw ConfigError(name, "\"..\" is not allowed in a resource name");

    // The overloads taking an error code are used throughout, so trouble in the file system ends
    // as a ConfigError and not as a filesystem_error.
    std::error_code failure;
    // An empty ResourceRoot means the current working directory.
    const fs::path rootFolder = MatchConfig::ResourceRoot.empty() ? fs::path(".") : fs::path(MatchConfig::ResourceRoot);
    // The root is resolved as well, because it may itself lie behind a link. Comparing an
    // unresolved root with a resolved file would then refuse files that are inside.
    const fs::path root = fs::weakly_canonical(rootFolder, failure);
    // Runs only when the first call succeeded, because a second, successful call would clear the
    // error code and hide the first failure. The weak form accepts a path that does not exist,
    // which is left to the file test below.
    const fs::path full = failure ? fs::path() : fs::weakly_canonical(root / relative, failure);
    if (failure) throw ConfigError(name, "cannot open the resource");
    // The file is inside when its path begins with all components of the root. Comparing
    // components and not characters matters: with a root of "/data/res", the path
    // "/data/resources/x" begins with the same characters but differs at the second component.
    if (std::mismatch(root.begin(), root.end(), full.begin(), full.end()).first != root.end()) throw ConfigError(name, "the resource lies outside the resource root");
    // Folders and missing files end here, under the same message as a file that cannot be opened.
    if (!fs::is_regular_file(full, failure)) throw ConfigError(name, "cannot open the resource");
    return full;
}

}  // namespace

// Reads from the stream's current position to its end, unformatted, so white space that YAML
// depends on is kept. Both ways of loading come through here.
void MatchConfig::Cof_SetConfigData(std::istream& input) {
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    readTuningText(text);
}

// Opens the resolved path that was checked, not the name as given. Nothing is changed in the
// settings if the name is refused or the file does not open.
void MatchConfig::Cof_SetConfigData(const std::string& resourceName) {
    std::ifstream file(resolveResource(resourceName), std::ios::binary);
    // A file that exists can still fail to open, for instance for lack of permission, so the
    // stream is tested as well.
    if (!file) throw ConfigError(resourceName, "cannot open the resource");
    Cof_SetConfigData(file);
}

// Adds the effect type or replaces its weight, without touching the scalar setting the weight was
// first filled from. No range is checked here. It affects only the calling thread.
void MatchConfig::Cof_SetEffectCreateRatio(int32_t effectType, int32_t weight) {
    Cof_StepToEffectWeight.insert_or_assign(effectType, weight);
}

// Takes an optional sign and decimal digits, with white space around them, and gives 0 for
// anything else. A caller cannot tell a real 0 from refused text.
int32_t MatchConfig::intParse(const std::string& text) {
    const auto [number, digits] = splitSign(text);
    // std::from_chars would read "12" from "12abc" and stop; requiring digits to the end refuses
    // that, as well as "1.5", "1e3", a lone sign and the empty text.
    if (digits.empty() || digitRun(digits, 0) != digits.size()) return 0;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // What is left to fail is the range: "-2147483648" is read, while "2147483648" is one too
    // large, is reported as an error and gives 0, not a wrapped or clamped value.
    return error == std::errc() && end == number.data() + number.size() ? value : 0;
}

// The decimal point is "." whatever the locale, as neither the check nor std::from_chars consults
// it. Text that is refused gives 0.
float MatchConfig::floatParse(const std::string& text) {
    const auto [number, unsignedPart] = splitSign(text);
    // Needed because std::from_chars itself accepts "inf" and "nan", which would otherwise get
    // into times and speeds.
    if (!isPlainDecimal(unsignedPart)) return 0.0f;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A well-formed number may still be outside the range of float: "1e50" passes the check above,
    // is reported as out of range and gives 0.
    return error == std::errc() && end == number.data() + number.size() ? value : 0.0f;
}

// Only the word "true" counts, in any mix of upper and lower case and with white space around it.
// "1", "yes", "on" and the empty text are all false, and none is reported as an error.
bool MatchConfig::boolParse(const std::string& text) {
    const std::string_view word = trimmed(text);
    constexpr std::string_view trueWord = "true";
    // The lengths must be compared first: std::equal runs over the whole of word and would read
    // past the end of "true" if word were longer. Letters are lowered by hand for A to Z, which
    // keeps the result independent of the locale.
    return word.size() == trueWord.size() &&
           std::equal(word.begin(), word.end(), trueWord.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

// Counts for the calling thread only, and for its last load that ran to the end.
int32_t MatchConfig::settingsReadByLastLoad() { return lastLoadSettingCount; }

// Lists the same rows the loader reads, in the same order, including the model A rows whatever
// model is loaded. The flag is true for keys of a model section and false for keys of the root.
// The targets are addresses of the calling thread's settings, so another thread has to ask for its
// own list, and none may be used after its thread has ended.
std::vector<MatchConfig::ScalarKey> MatchConfig::scalarKeys() {
    std::vector<ScalarKey> keys;
    for (const ScalarSetting& setting : scalarSettingsInReadOrder())
        keys.push_back({setting.key, setting.where != Where::Root, setting.target});
    return keys;
}
