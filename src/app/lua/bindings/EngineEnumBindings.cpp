/*
 * Hands the match engine's C++ enumerations to a Lua state, so that scripts can name board
 * elements, match kinds, game states and messages without copying their numbers. One function does
 * it all: for each enumeration it builds a temporary binder on the given state and chains one call
 * per enumerator. A macro makes both the Lua name and the value from a single token, so the two
 * cannot drift apart. The lists are written by hand, so an enumerator added to the engine has no
 * entry here until a line is added for it. No statement uses the result of another, so their order
 * carries no meaning.
 */
#include "app/lua/bindings/AppBindings.h"

#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/ProfitItemControl.h"
#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/skills/SkillHandlerBase.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectDelay.h"
#include "platform/lua/EnumBinder.h"

// The engine's enumerations, each under MatchThree.<name> with its values under their own names.

#define M3_VALUE(v) .value(#v, v)

using namespace MatchThree;

// The macro stringizes its argument without expanding it, so M3_VALUE(Block_Item) becomes
// .value("Block_Item", Block_Item). The using directive is what lets the bare token compile;
// writing MatchThree::Block_Item instead would put the qualifier into the Lua name. Renaming an
// enumerator therefore renames it for scripts too, and the C++ compiler cannot find the scripts
// that still use the old name.
void RegisterEngineEnums(platform::LuaState& lua) {
    // The template argument and the string are two separate spellings of the same name. The
    // compiler checks the first but not the second, so a typing error in the string would still
    // build and publish the table under the wrong name. The chain ends at the semicolon, where the
    // temporary binder is destroyed, so a new value must go before it.
    platform::EnumBinder<SkillTypeEnum>(lua, "MatchThree.SkillTypeEnum")
        M3_VALUE(SkillType_None) M3_VALUE(SkillType_Create_Vine) M3_VALUE(SkillType_Upgrade_Snow)
        M3_VALUE(SkillType_Upgrade_IceBrick) M3_VALUE(SkillType_Create_Chocolate) M3_VALUE(SkillType_Create_ColourStone)
        M3_VALUE(SkillType_Upgrade_Mushroom) M3_VALUE(SkillType_Upgrade_HardStone) M3_VALUE(SkillType_Upgrade_Honey)
        M3_VALUE(SkillType_Steal_Pieces) M3_VALUE(SkillType_Repair_Fence) M3_VALUE(SkillType_Freeze_Egg)
        M3_VALUE(SkillType_Upgrade_Lamp) M3_VALUE(SkillType_WipeOff_Jam) M3_VALUE(SkillType_Swap_Collection)
        M3_VALUE(SkillType_Create_HorVerEffect) M3_VALUE(SkillType_Create_BombEffect)
        M3_VALUE(SkillType_Create_ColorEffect) M3_VALUE(SkillType_Create_BombLineEffect)
        M3_VALUE(SkillType_Create_FishEffect);
    // Kept apart from SkillTypeEnum: this one holds how a skill is charged, by steps or by
    // collected pieces, and that one holds what the skill does. Both have their own None, and the
    // prefix tells them apart.
    platform::EnumBinder<SkillChargeTypeEnum>(lua, "MatchThree.SkillChargeTypeEnum")
        M3_VALUE(SkillChargeType_None) M3_VALUE(SkillChargeType_ConsumeStep) M3_VALUE(SkillChargeType_CollectPieces);
    // The five AddStep names carry a digit, but that digit is only part of the name. The number
    // behind ProfitItem_AddStep3 is whatever the enum gives it, so a script must not read it as a
    // count of 3.
    platform::EnumBinder<ProfitItemEnum>(lua, "MatchThree.ProfitItemEnum")
        M3_VALUE(ProfitItem_None) M3_VALUE(ProfitItem_BombAndLine) M3_VALUE(ProfitItem_Color)
        M3_VALUE(ProfitItem_DoubleFish) M3_VALUE(ProfitItem_Bomb) M3_VALUE(ProfitItem_Line) M3_VALUE(ProfitItem_Fish)
        M3_VALUE(ProfitItem_AddStep1) M3_VALUE(ProfitItem_AddStep2) M3_VALUE(ProfitItem_AddStep3)
        M3_VALUE(ProfitItem_AddStep4) M3_VALUE(ProfitItem_AddStep5);
    // Scripts should compare a state with these names and not test it for truth: Lua treats every
    // number as true, 0 included, so a plain "if state then" would not single out GameState_None
    // if its value arrives as a number.
    platform::EnumBinder<GameState>(lua, "MatchThree.GameState")
        M3_VALUE(GameState_None) M3_VALUE(GameState_WaitSwap) M3_VALUE(GameState_Matching)
        M3_VALUE(GameState_DelayToNext) M3_VALUE(GameState_AllComplete) M3_VALUE(GameState_ClearingStep)
        M3_VALUE(GameState_GameOver);
    // The same letter is spelled differently from one enumeration to the next. Letter A is
    // Mission_ColorA here, Statistic_PiecesA among the statistics, PiecesType_A among the pieces
    // and Ele_ColorA among the elements. Code that builds a name from a letter needs the right
    // prefix for each, and nothing here promises that their numbers match.
    platform::EnumBinder<MissionTypeEnum>(lua, "MatchThree.MissionTypeEnum")
        M3_VALUE(Mission_None) M3_VALUE(Mission_ColorA) M3_VALUE(Mission_ColorB) M3_VALUE(Mission_ColorC)
        M3_VALUE(Mission_ColorD) M3_VALUE(Mission_ColorE) M3_VALUE(Mission_ColorF) M3_VALUE(Mission_CollectA)
        M3_VALUE(Mission_CollectB) M3_VALUE(Mission_Ice) M3_VALUE(Mission_Snow) M3_VALUE(Mission_Chocolate)
        M3_VALUE(Mission_EffectHorVer) M3_VALUE(Mission_EffectBomb) M3_VALUE(Mission_EffectColor)
        M3_VALUE(Mission_SwapHorVer) M3_VALUE(Mission_SwapBombHorVer) M3_VALUE(Mission_SwapBombBomb)
        M3_VALUE(Mission_SwapColorHorVer) M3_VALUE(Mission_SwapColorBomb) M3_VALUE(Mission_SwapColorColor)
        M3_VALUE(Mission_SecondLevelFly) M3_VALUE(Mission_FirstLevelFly) M3_VALUE(Mission_ColourStone)
        M3_VALUE(Mission_BearBottomIce) M3_VALUE(Mission_Jam) M3_VALUE(Mission_Marshmallow)
        M3_VALUE(Mission_PoppingCandy) M3_VALUE(Mission_BearInHoney) M3_VALUE(Mission_HardStone)
        M3_VALUE(Mission_Liquorice) M3_VALUE(Mission_Walnut) M3_VALUE(Mission_Lamp)
        M3_VALUE(Mission_FruitDish) M3_VALUE(Mission_SwapFishHorVer) M3_VALUE(Mission_SwapFishBomb)
        M3_VALUE(Mission_SwapFishFish) M3_VALUE(Mission_SwapColorFish) M3_VALUE(Mission_Balloon)
        M3_VALUE(Mission_Cat) M3_VALUE(Mission_Mail) M3_VALUE(Mission_Pearl) M3_VALUE(Mission_SafeBox)
        M3_VALUE(Mission_Potion) M3_VALUE(Mission_Coin) M3_VALUE(Mission_WoodBox) M3_VALUE(Mission_Cup)
        M3_VALUE(Mission_Bowling);
    // These names do not follow the swap names of the other lists. EffectSwap_BombWithLine has no
    // Statistic_BombWithLine beside it, since this list uses Wrap and has Statistic_WrapWithLine.
    // A script cannot get from one to the other by changing the prefix and needs an explicit
    // mapping.
    platform::EnumBinder<StatisticTypeEnum>(lua, "MatchThree.StatisticTypeEnum")
        M3_VALUE(Statistic_None) M3_VALUE(Statistic_PiecesA) M3_VALUE(Statistic_PiecesB)
        M3_VALUE(Statistic_PiecesC) M3_VALUE(Statistic_PiecesD) M3_VALUE(Statistic_PiecesE)
        M3_VALUE(Statistic_PiecesF) M3_VALUE(Statistic_Ice) M3_VALUE(Statistic_Snow)
        M3_VALUE(Statistic_Chocolate) M3_VALUE(Statistic_CombieFish) M3_VALUE(Statistic_CombieLine)
        M3_VALUE(Statistic_CombieWrap) M3_VALUE(Statistic_CombieColor) M3_VALUE(Statistic_FishWithFish)
        M3_VALUE(Statistic_FishWithLine) M3_VALUE(Statistic_FishWithWrap) M3_VALUE(Statistic_LineWithLine)
        M3_VALUE(Statistic_WrapWithLine) M3_VALUE(Statistic_ColorWithLine) M3_VALUE(Statistic_WrapWithWrap)
        M3_VALUE(Statistic_ColorWithFish) M3_VALUE(Statistic_ColorWithWrap) M3_VALUE(Statistic_ColorWithColor)
        M3_VALUE(Statistic_ColorStone) M3_VALUE(Statistic_PiecesObstacle) M3_VALUE(Statistic_CollectBear)
        M3_VALUE(Statistic_FullJam) M3_VALUE(Statistic_Marshmallow) M3_VALUE(Statistic_Walnut)
        M3_VALUE(Statistic_Balloon) M3_VALUE(Statistic_Shell) M3_VALUE(Statistic_SafeBox)
        M3_VALUE(Statistic_Potion) M3_VALUE(Statistic_Coin) M3_VALUE(Statistic_WoodBox)
        M3_VALUE(Statistic_Cup) M3_VALUE(Statistic_Bowling);
    // Direction matters here for just one pairing: a colour effect with a line is split into
    // EffectSwap_ColorWithHor and EffectSwap_ColorWithVer, while the bomb, fish and line pairings
    // have a single Line name. A script that handles colour with line must test both values.
    platform::EnumBinder<EffectSwapEnum>(lua, "MatchThree.EffectSwapEnum")
        M3_VALUE(EffectSwap_None) M3_VALUE(EffectSwap_LineWithLine) M3_VALUE(EffectSwap_BombWithLine)
        M3_VALUE(EffectSwap_BombWithBomb) M3_VALUE(EffectSwap_FishWithLine) M3_VALUE(EffectSwap_FishWithBomb)
        M3_VALUE(EffectSwap_FishWithFish) M3_VALUE(EffectSwap_ColorWithNormal)
        M3_VALUE(EffectSwap_ColorWithHor) M3_VALUE(EffectSwap_ColorWithVer) M3_VALUE(EffectSwap_ColorWithBomb)
        M3_VALUE(EffectSwap_ColorWithFish) M3_VALUE(EffectSwap_ColorWithColor);
    // Step and Time are separate values, not flags shown to combine, so a script should compare
    // for equality and treat MissionLimit_None as a case of its own.
    platform::EnumBinder<MissionLimitTypeEnum>(lua, "MatchThree.MissionLimitTypeEnum")
        M3_VALUE(MissionLimit_None) M3_VALUE(MissionLimit_Step) M3_VALUE(MissionLimit_Time);
    // Lines are split by direction here, unlike in EffectSwapEnum, where fish with line is one
    // value. EffectSwap_FishWithLine alone therefore does not tell a script whether to use
    // FishMix_LineVertical or FishMix_LineHorizontal.
    platform::EnumBinder<FishMixType>(lua, "MatchThree.FishMixType")
        M3_VALUE(FishMix_None) M3_VALUE(FishMix_FishFish) M3_VALUE(FishMix_LineVertical)
        M3_VALUE(FishMix_LineHorizontal) M3_VALUE(FishMix_Bomb);
    // Kind and effect are bound as two enumerations, this one and PiecesEffectType. Color occurs
    // in both, as PiecesType_Color and PiecesEffect_Color, so a script has to compare each with a
    // value from its own table; an equal number in the other table would mean nothing.
    platform::EnumBinder<PiecesType>(lua, "MatchThree.PiecesType")
        M3_VALUE(PiecesType_None) M3_VALUE(PiecesType_A) M3_VALUE(PiecesType_B) M3_VALUE(PiecesType_C)
        M3_VALUE(PiecesType_D) M3_VALUE(PiecesType_E) M3_VALUE(PiecesType_F) M3_VALUE(PiecesType_Color)
        M3_VALUE(PiecesType_CollectA) M3_VALUE(PiecesType_CollectB) M3_VALUE(PiecesType_Liquorice)
        M3_VALUE(PiecesType_Walnut) M3_VALUE(PiecesType_Balloon) M3_VALUE(PiecesType_Shell)
        M3_VALUE(PiecesType_Coin);
    // Chameleon and Gift are listed as effects and have no PiecesType entry, so a script looking
    // for either must check the effect and not the kind of piece.
    platform::EnumBinder<PiecesEffectType>(lua, "MatchThree.PiecesEffectType")
        M3_VALUE(PiecesEffect_None) M3_VALUE(PiecesEffect_Fish) M3_VALUE(PiecesEffect_Vertical)
        M3_VALUE(PiecesEffect_Horizontal) M3_VALUE(PiecesEffect_Bomb) M3_VALUE(PiecesEffect_Color)
        M3_VALUE(PiecesEffect_Chameleon) M3_VALUE(PiecesEffect_Gift);
    // Only a coarse split into pieces and items; the finer kinds come from PiecesType and
    // ItemTypeEnum.
    platform::EnumBinder<BlockTypeEnum>(lua, "MatchThree.BlockTypeEnum")
        M3_VALUE(Block_None) M3_VALUE(Block_Pieces) M3_VALUE(Block_Item);
    // Not to be confused with GameState, which also has a Matching value: MatchState_Matching and
    // GameState_Matching belong to different enumerations and need not share a number.
    platform::EnumBinder<MatchState>(lua, "MatchThree.MatchState")
        M3_VALUE(MatchState_None) M3_VALUE(MatchState_Matching) M3_VALUE(MatchState_MatchOver);
    // With one value besides None this reads like a boolean, but it is still an enumeration, so
    // scripts should compare with MatchRecover_Ing.
    platform::EnumBinder<MatchRecoverState>(lua, "MatchThree.MatchRecoverState")
        M3_VALUE(MatchRecover_None) M3_VALUE(MatchRecover_Ing);
    // Tells whether something is dropping; the path of the drop is in DropType, bound next.
    platform::EnumBinder<DropState>(lua, "MatchThree.DropState")
        M3_VALUE(DropState_None) M3_VALUE(DropState_Dropping);
    // The two slanted drops have their own values, so a test for DropType_Vertical alone misses
    // diagonal movement.
    platform::EnumBinder<DropType>(lua, "MatchThree.DropType")
        M3_VALUE(DropType_None) M3_VALUE(DropType_Vertical) M3_VALUE(DropType_SlantLeft)
        M3_VALUE(DropType_SlantRight);
    // Most effect pairs have no value of their own here. Bomb with bomb and colour with colour do,
    // but line with line appears only in other lists, such as DelayMatch_LineWithLine and
    // EffectSwap_LineWithLine. A script must therefore not expect a MatchType for each swap it can
    // name.
    platform::EnumBinder<MatchTypeEnum>(lua, "MatchThree.MatchTypeEnum")
        M3_VALUE(MatchType_None) M3_VALUE(MatchType_Normal) M3_VALUE(MatchType_NormalRound)
        M3_VALUE(MatchType_EffectRound) M3_VALUE(MatchType_Horizontal) M3_VALUE(MatchType_Vertical)
        M3_VALUE(MatchType_Fish) M3_VALUE(MatchType_FishRound) M3_VALUE(MatchType_Bomb)
        M3_VALUE(MatchType_Color) M3_VALUE(MatchType_SwapEffect) M3_VALUE(MatchType_BombWithBomb)
        M3_VALUE(MatchType_ColorWithColor) M3_VALUE(MatchType_Balloon) M3_VALUE(MatchType_JellyCakeBomb)
        M3_VALUE(MatchType_JellyBombBomb) M3_VALUE(MatchType_MagicStone) M3_VALUE(MatchType_MagicBox)
        M3_VALUE(MatchType_StepToEffect) M3_VALUE(MatchType_BearBottomIce) M3_VALUE(MatchType_Drill);
    // Holds what set a match off, such as a swap, a double click or a prop, where MatchTypeEnum
    // holds the kind of match. A bomb prop and a bomb effect are thus told apart by
    // MatchWay_BombProp and not by MatchType_Bomb.
    platform::EnumBinder<MatchWayEnum>(lua, "MatchThree.MatchWayEnum")
        M3_VALUE(MatchWay_None) M3_VALUE(MatchWay_Normal) M3_VALUE(MatchWay_SwapEffect)
        M3_VALUE(MatchWay_SwapEffectWithNormal) M3_VALUE(MatchWay_DoubleClick) M3_VALUE(MatchWay_Collection)
        M3_VALUE(MatchWay_Auto) M3_VALUE(MatchWay_HammerProp) M3_VALUE(MatchWay_CrossProp)
        M3_VALUE(MatchWay_BombProp) M3_VALUE(MatchWay_RandomPosProp) M3_VALUE(MatchWay_LineProp);
    // Coarser than PiecesType in places: PiecesType_CollectA and PiecesType_CollectB face a single
    // DropElementType_Collect, so the drop type alone cannot say which of the two is meant.
    platform::EnumBinder<DropElementTypeEnum>(lua, "MatchThree.DropElementTypeEnum")
        M3_VALUE(DropElementType_None) M3_VALUE(DropElementType_Pieces) M3_VALUE(DropElementType_Collect)
        M3_VALUE(DropElementType_Liquorice) M3_VALUE(DropElementType_ChameleonPieces)
        M3_VALUE(DropElementType_Walnut) M3_VALUE(DropElementType_IceBox) M3_VALUE(DropElementType_Coin)
        M3_VALUE(DropElementType_Booster);
    // Values for the board as a whole; the state of the game flow is in GameState.
    platform::EnumBinder<ChessBoardStateEnum>(lua, "MatchThree.ChessBoardStateEnum")
        M3_VALUE(ChessBoardState_None) M3_VALUE(ChessBoardState_ForbidFill)
        M3_VALUE(ChessBoardState_SingleMatch);
    // Spellings such as Ele_Vectical and Ele_Waltnut are the engine's own identifiers, and the
    // macro copies them letter for letter. Scripts must use them exactly so: the walnut is
    // Ele_Waltnut here but PiecesType_Walnut among the pieces. Correcting one means changing the
    // engine enum, this list and the scripts together.
    platform::EnumBinder<MyElement>(lua, "MatchThree.MyElement")
        M3_VALUE(Ele_None) M3_VALUE(Ele_Curtain) M3_VALUE(Ele_Cat) M3_VALUE(Ele_Marshmallow_Net)
        M3_VALUE(Ele_Transmit_In) M3_VALUE(Ele_Transmit_Out) M3_VALUE(Ele_Init) M3_VALUE(Ele_PiecesCreate)
        M3_VALUE(Ele_Hole) M3_VALUE(Ele_Empty) M3_VALUE(Ele_ColorA) M3_VALUE(Ele_ColorB) M3_VALUE(Ele_ColorC)
        M3_VALUE(Ele_ColorD) M3_VALUE(Ele_ColorE) M3_VALUE(Ele_ColorF) M3_VALUE(Ele_Horizontal)
        M3_VALUE(Ele_Vectical) M3_VALUE(Ele_Bomb) M3_VALUE(Ele_Color) M3_VALUE(Ele_Ice) M3_VALUE(Ele_Snow)
        M3_VALUE(Ele_Vine) M3_VALUE(Ele_CollectA) M3_VALUE(Ele_CollectB) M3_VALUE(Ele_CollectOut)
        M3_VALUE(Ele_Liquorice) M3_VALUE(Ele_Chameleon) M3_VALUE(Ele_Chocolate) M3_VALUE(Ele_DoubleBox)
        M3_VALUE(Ele_Fly) M3_VALUE(Ele_Egg) M3_VALUE(Ele_ChocMachine) M3_VALUE(Ele_ColourStone)
        M3_VALUE(Ele_BearBottomIce) M3_VALUE(Ele_RandomBearPos) M3_VALUE(Ele_TransBoard)
        M3_VALUE(Ele_WhiteChoc) M3_VALUE(Ele_Gift) M3_VALUE(Ele_JellyCake) M3_VALUE(Ele_Jam)
        M3_VALUE(Ele_MagicStone) M3_VALUE(Ele_IceBrick) M3_VALUE(Ele_MagicBox) M3_VALUE(Ele_Marshmallow_Lump)
        M3_VALUE(Ele_PoppingCandy) M3_VALUE(Ele_Honey) M3_VALUE(Ele_BearInHoney) M3_VALUE(Ele_BlackCandy)
        M3_VALUE(Ele_HardStone) M3_VALUE(Ele_RocketShell) M3_VALUE(Ele_RoadLine) M3_VALUE(Ele_RoadFinal)
        M3_VALUE(Ele_Fish) M3_VALUE(Ele_Waltnut) M3_VALUE(Ele_Fence) M3_VALUE(Ele_Lamp)
        M3_VALUE(Ele_FruitDish) M3_VALUE(Ele_Mushroom) M3_VALUE(Ele_IceBox) M3_VALUE(Ele_JellyBomb)
        M3_VALUE(Ele_Balloon) M3_VALUE(Ele_CatNest) M3_VALUE(Ele_MailBox) M3_VALUE(Ele_Shell)
        M3_VALUE(Ele_SafeBox) M3_VALUE(Ele_Potion) M3_VALUE(Ele_Coin) M3_VALUE(Ele_CollectionCreator)
        M3_VALUE(Ele_CollectionCreatePos) M3_VALUE(Ele_Drill) M3_VALUE(Ele_WoodBox) M3_VALUE(Ele_CupHolder)
        M3_VALUE(Ele_Bowling);
    // Not a copy of MyElement under another prefix. Ele_Transmit_In and Ele_Transmit_Out face one
    // ItemType_Transmit, with the direction left to ItemTransmitTypeEnum, and plain pieces such as
    // Ele_ColorA have no item type at all. Converting between the two needs a mapping, not a
    // change of prefix or an offset.
    platform::EnumBinder<ItemTypeEnum>(lua, "MatchThree.ItemTypeEnum")
        M3_VALUE(ItemType_None) M3_VALUE(ItemType_IceCake) M3_VALUE(ItemType_Snow) M3_VALUE(ItemType_Vine)
        M3_VALUE(ItemType_Transmit) M3_VALUE(ItemType_PiecesCreate) M3_VALUE(ItemType_CollectionHole)
        M3_VALUE(ItemType_RoadFinal) M3_VALUE(ItemType_Chocolate) M3_VALUE(ItemType_DoubleBox)
        M3_VALUE(ItemType_Fly) M3_VALUE(ItemType_Egg) M3_VALUE(ItemType_ChocMachine)
        M3_VALUE(ItemType_ColourStone) M3_VALUE(ItemType_BearBottomIce) M3_VALUE(ItemType_TransBoard)
        M3_VALUE(ItemType_WhiteChoc) M3_VALUE(ItemType_JellyCake) M3_VALUE(ItemType_Jam)
        M3_VALUE(ItemType_MagicStone) M3_VALUE(ItemType_MagicBox) M3_VALUE(ItemType_IceBrick)
        M3_VALUE(ItemType_Marshmallow_Lump) M3_VALUE(ItemType_Marshmallow_Net) M3_VALUE(ItemType_PoppingCandy)
        M3_VALUE(ItemType_Honey) M3_VALUE(ItemType_BearInHoney) M3_VALUE(ItemType_BlackCandy)
        M3_VALUE(ItemType_HardStone) M3_VALUE(ItemType_RocketShell) M3_VALUE(ItemType_Fence)
        M3_VALUE(ItemType_Lamp) M3_VALUE(ItemType_FruitDish) M3_VALUE(ItemType_Mushroom)
        M3_VALUE(ItemType_IceBox) M3_VALUE(ItemType_JellyBomb) M3_VALUE(ItemType_CatNest)
        M3_VALUE(ItemType_Cat) M3_VALUE(ItemType_MailBox) M3_VALUE(ItemType_SafeBox)
        M3_VALUE(ItemType_Curtain) M3_VALUE(ItemType_Potion) M3_VALUE(ItemType_CollectionCreator)
        M3_VALUE(ItemType_Drill) M3_VALUE(ItemType_WoodBox) M3_VALUE(ItemType_CupHolder)
        M3_VALUE(ItemType_Bowling);
    // The order of the entries in this chain does not set their rank. Each number comes from the
    // enum itself, so moving a line here changes nothing for a script that compares values.
    platform::EnumBinder<OrderTypeEnum>(lua, "MatchThree.OrderTypeEnum")
        M3_VALUE(OrderType_None) M3_VALUE(OrderType_Bottom) M3_VALUE(OrderType_Pieces) M3_VALUE(OrderType_Top);
    // Names the four corners of a square; CornerTypeEnum is a different set with ordered pairs of
    // directions, so the two are not interchangeable.
    platform::EnumBinder<SquareCornerTypeEnum>(lua, "MatchThree.SquareCornerTypeEnum")
        M3_VALUE(SquareCorner_None) M3_VALUE(SquareCorner_LeftTop) M3_VALUE(SquareCorner_RightTop)
        M3_VALUE(SquareCorner_RightBottom) M3_VALUE(SquareCorner_LeftBottom);
    // The downward side is Down here but Bottom in FencePosEnum, so a script cannot reuse the
    // suffix for both.
    platform::EnumBinder<DirectionTypeEnum>(lua, "MatchThree.DirectionTypeEnum")
        M3_VALUE(Direction_None) M3_VALUE(Direction_Top) M3_VALUE(Direction_Right) M3_VALUE(Direction_Down)
        M3_VALUE(Direction_Left);
    platform::EnumBinder<PlaceTypeEnum>(lua, "MatchThree.PlaceTypeEnum")
        M3_VALUE(Place_None) M3_VALUE(Place_Horizontal) M3_VALUE(Place_Vertical);
    // There is no None here, so a script has no named value for "not set" and must track that case
    // itself, for instance with nil.
    platform::EnumBinder<ItemTransmitTypeEnum>(lua, "MatchThree.ItemTransmitTypeEnum")
        M3_VALUE(TransmitType_In) M3_VALUE(TransmitType_Out);
    // Also without a None. The sides are listed from Right, while DirectionTypeEnum lists them
    // from Top, so a side should be converted by name and not by adding an offset.
    platform::EnumBinder<FencePosEnum>(lua, "MatchThree.FencePosEnum")
        M3_VALUE(FencePos_Right) M3_VALUE(FencePos_Bottom) M3_VALUE(FencePos_Left) M3_VALUE(FencePos_Top);
    // The order of the two words counts: Corner_Down_Right and Corner_Right_Down are separate
    // values, as are the other three pairs, which gives eight corners for four places. A script
    // that cares only about the place must accept both orders.
    platform::EnumBinder<CornerTypeEnum>(lua, "MatchThree.CornerTypeEnum")
        M3_VALUE(Corner_None) M3_VALUE(Corner_Down_Right) M3_VALUE(Corner_Left_Down) M3_VALUE(Corner_Top_Left)
        M3_VALUE(Corner_Right_Top) M3_VALUE(Corner_Right_Down) M3_VALUE(Corner_Down_Left)
        M3_VALUE(Corner_Left_Top) M3_VALUE(Corner_Top_Right);
    // Has no None: the two values listed are Normal and Wait.
    platform::EnumBinder<EleEggState>(lua, "MatchThree.EleEggState")
        M3_VALUE(Egg_State_Normal) M3_VALUE(Egg_State_Wait);
    platform::EnumBinder<EleMBState>(lua, "MatchThree.EleMBState")
        M3_VALUE(MB_State_None) M3_VALUE(MB_State_Normal) M3_VALUE(MB_State_WaitStrike)
        M3_VALUE(MB_State_Recovering);
    // The last name starts with Rs_ while the others start with RS_. Both C++ and Lua are
    // case-sensitive, so a script must write Rs_State_Recovering exactly, and cannot build the
    // four names from one common prefix.
    platform::EnumBinder<EleRSState>(lua, "MatchThree.EleRSState")
        M3_VALUE(RS_State_None) M3_VALUE(RS_State_Normal) M3_VALUE(RS_State_WaitLaunch)
        M3_VALUE(Rs_State_Recovering);
    // As elsewhere, the Lua name follows the engine's spelling, so scripts have to write
    // CustomMarkCollect_ChocoalteSwallow with its letters in that order.
    platform::EnumBinder<CustomMarkCollectTypeEnum>(lua, "MatchThree.CustomMarkCollectTypeEnum")
        M3_VALUE(CustomMarkCollect_None) M3_VALUE(CustomMarkCollect_ChainMatch)
        M3_VALUE(CustomMarkCollect_SingleMatch) M3_VALUE(CustomMarkCollect_ChocoalteSwallow)
        M3_VALUE(CustomMarkCollect_PutIntoBooster) M3_VALUE(CustomMarkCollect_StepChange)
        M3_VALUE(CustomMarkCollect_ColorEffectChange) M3_VALUE(CustomMarkCollect_ChangeToCollection);
    // The two tags tell a round that had an effect match from one that had a pieces round match.
    // Nothing here shows them to be bit flags, so scripts should not add or mask them.
    platform::EnumBinder<CBMatchTagEnum>(lua, "MatchThree.CBMatchTagEnum")
        M3_VALUE(CBMatchTag_None) M3_VALUE(CBMatchTag_HadEffectMatch) M3_VALUE(CBMatchTag_HadPiecesRoundMatch);
    // Finer than MatchTypeEnum for effect pairs, with values such as DelayMatch_FishWithLine that
    // have no MatchType twin. Suffixes can also differ for related names, as in MatchType_Balloon
    // and DelayMatch_BalloonBomb, so convert through a table.
    platform::EnumBinder<DelayMatchTypeEnum>(lua, "MatchThree.DelayMatchTypeEnum")
        M3_VALUE(DelayMatch_None) M3_VALUE(DelayMatch_Single) M3_VALUE(DelayMatch_Fish)
        M3_VALUE(DelayMatch_FishRound) M3_VALUE(DelayMatch_Vertical) M3_VALUE(DelayMatch_Horizontal)
        M3_VALUE(DelayMatch_Bomb) M3_VALUE(DelayMatch_LineWithLine) M3_VALUE(DelayMatch_BombWithLine)
        M3_VALUE(DelayMatch_BombWithBomb) M3_VALUE(DelayMatch_FishWithLine) M3_VALUE(DelayMatch_FishWithFish)
        M3_VALUE(DelayMatch_FishWithBomb) M3_VALUE(DelayMatch_Color) M3_VALUE(DelayMatch_ColorWithNormalEffect)
        M3_VALUE(DelayMatch_ColorWithColor) M3_VALUE(DelayMatch_JellyCakeBomb) M3_VALUE(DelayMatch_JellyBombBomb)
        M3_VALUE(DelayMatch_BalloonBomb) M3_VALUE(DelayMatch_MagicStone) M3_VALUE(DelayMatch_BombProp)
        M3_VALUE(DelayMatch_RandomMatchProp) M3_VALUE(DelayMatch_Drill);
    // ChainType_T and ChainType_TLine are two values, so a test for one does not cover the other.
    platform::EnumBinder<ChainType>(lua, "MatchThree.ChainType")
        M3_VALUE(ChainType_None) M3_VALUE(ChainType_Square) M3_VALUE(ChainType_Horizontal)
        M3_VALUE(ChainType_Vertical) M3_VALUE(ChainType_T) M3_VALUE(ChainType_TLine);
    // Uses Middle where OrderTypeEnum has Pieces, and has no None, so the two layer orders should
    // not be mixed.
    platform::EnumBinder<ScoreOrderEnum>(lua, "MatchThree.ScoreOrderEnum")
        M3_VALUE(ScoreOrder_Bottom) M3_VALUE(ScoreOrder_Middle) M3_VALUE(ScoreOrder_Top);
    // The message identifiers a script can compare against. There is no None, and the place of an
    // entry here says nothing about its number. A new message needs its own line before the
    // semicolon, or scripts cannot name it. Related messages do not share one pattern: the plain
    // colour match has InProcess and End forms, while Msg_ColorWithNormalEffectMatch has only
    // InProcess here. Spellings such as Msg_RocketShellLuanch and Msg_CompleteSkillColletPieces
    // must be used as they stand.
    platform::EnumBinder<MsgDispatchType>(lua, "MatchThree.MsgDispatchType")
        M3_VALUE(Msg_MatchSystem_Start) M3_VALUE(Msg_ChessBoardWillChange) M3_VALUE(Msg_SwapPieces)
        M3_VALUE(Msg_NormalMatchChain) M3_VALUE(Msg_PiecesDrop) M3_VALUE(Msg_TransmitOver) M3_VALUE(Msg_PiecesMatch)
        M3_VALUE(Msg_FishStartFly) M3_VALUE(Msg_HorizontalMatch) M3_VALUE(Msg_VerticalMatch) M3_VALUE(Msg_BombMatch)
        M3_VALUE(Msg_ColorMatch) M3_VALUE(Msg_ColorMatchInProcess) M3_VALUE(Msg_ColorMatchEnd)
        M3_VALUE(Msg_LineWithLineMatch) M3_VALUE(Msg_FishWithLineMatch) M3_VALUE(Msg_FishWithFishMatch)
        M3_VALUE(Msg_FishWithBombMatch) M3_VALUE(Msg_BombWithLineMatch) M3_VALUE(Msg_BombWithBombMatch)
        M3_VALUE(Msg_ColorWithNormalEffectMatch) M3_VALUE(Msg_ColorWithNormalEffectMatchInProcess)
        M3_VALUE(Msg_ColorWithColorMatch) M3_VALUE(Msg_ItemMatch) M3_VALUE(Msg_BombPropMatch)
        M3_VALUE(Msg_StepToEffect) M3_VALUE(Msg_ChameleonEffect) M3_VALUE(Msg_Shuffle)
        M3_VALUE(Msg_RandomChangeToEffectPieces) M3_VALUE(Msg_ScoreUpdate) M3_VALUE(Msg_MissionUpdate)
        M3_VALUE(Msg_StatisticUpdate) M3_VALUE(Msg_ChocolateSpread) M3_VALUE(Msg_ChocolateGrow)
        M3_VALUE(Msg_MarshmallowSpread) M3_VALUE(Msg_MarshmallowGrow) M3_VALUE(Msg_PoppingCandyCollect)
        M3_VALUE(Msg_ItemMove) M3_VALUE(Msg_ItemFlyJump) M3_VALUE(Msg_ItemFlyBreakDown) M3_VALUE(Msg_ItemFlyParry)
        M3_VALUE(Msg_ItemEggMatch) M3_VALUE(Msg_ItemEggBrood) M3_VALUE(Msg_ItemCollectionCreate)
        M3_VALUE(Msg_ItemTransBoard) M3_VALUE(Msg_GiftPiecesMatch) M3_VALUE(Msg_JellyCakeBombStart)
        M3_VALUE(Msg_JellyBombBombStart) M3_VALUE(Msg_MagicStoneBombStart) M3_VALUE(Msg_MagicBoxStrikeMatch)
        M3_VALUE(Msg_CreateJam) M3_VALUE(Msg_SkillVineHandle) M3_VALUE(Msg_SkillSnowUpgradeHandle)
        M3_VALUE(Msg_SkillChocolateCreateHandle) M3_VALUE(Msg_SkillColourStoneCreatedHandle)
        M3_VALUE(Msg_SkillMushroomUpgradeHandle) M3_VALUE(Msg_SkillHardStoneUpgradeHandle)
        M3_VALUE(Msg_SkillCollectionSwap) M3_VALUE(Msg_SkillIceBrickUpgradeHandle)
        M3_VALUE(Msg_SkillHoneyUpgradeHandle) M3_VALUE(Msg_SkillStealPieces) M3_VALUE(Msg_SkillRepairFence)
        M3_VALUE(Msg_SkillFreezeEgg) M3_VALUE(Msg_RestoreFreezeEgg) M3_VALUE(Msg_SkillLampUpgradeHandle)
        M3_VALUE(Msg_SkillJamWipeOffHandle) M3_VALUE(Msg_SkillCreateHorVerEffect)
        M3_VALUE(Msg_SkillCreateBombEffect) M3_VALUE(Msg_SkillCreateColorEffect)
        M3_VALUE(Msg_SkillCreateBombLineEffect) M3_VALUE(Msg_SkillCreateFishEffect)
        M3_VALUE(Msg_UpdateSkillProgress) M3_VALUE(Msg_CompleteSkillColletPieces) M3_VALUE(Msg_RocketShellLuanch)
        M3_VALUE(Msg_BlackCandyMatch) M3_VALUE(Msg_LampAutoUpgrade) M3_VALUE(Msg_MushroomWholeMatch)
        M3_VALUE(Msg_BalloonBombMatch) M3_VALUE(Msg_SwapTipsInfo) M3_VALUE(Msg_MoveLineTipsInfo)
        M3_VALUE(Msg_EncourageMatchCombo) M3_VALUE(Msg_IntoNextTurn) M3_VALUE(Msg_GameStateChange)
        M3_VALUE(Msg_AllComplete) M3_VALUE(Msg_GameOver) M3_VALUE(Msg_MatchPosHighLight)
        M3_VALUE(Msg_PiecesSwapBeObstruct) M3_VALUE(Msg_StepConsume) M3_VALUE(Msg_ShockByLineMatch)
        M3_VALUE(Msg_ShockByBombMatch) M3_VALUE(Msg_LineMatchBroken) M3_VALUE(Msg_ChessboardFocusChange)
        M3_VALUE(Msg_CatAppear) M3_VALUE(Msg_MailBoxClose) M3_VALUE(Msg_CupHolderBroken) M3_VALUE(Msg_TransmitStart)
        M3_VALUE(Msg_DropCollectOccur) M3_VALUE(Msg_ProfitItemTakeEffect) M3_VALUE(Msg_CustomMarkCollect)
        M3_VALUE(Msg_MatchSystem_End);
}

#undef M3_VALUE
