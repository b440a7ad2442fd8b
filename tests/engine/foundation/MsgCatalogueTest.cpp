/*
 * Ties each message type of the match system to the class that carries it and checks the messages'
 * own behaviour. A table pairs a type with a builder and an expected class; the main test builds
 * each entry, inspects it, and then walks the whole type range to find numbers that are listed
 * nowhere. Receivers pick the class to cast to from the type number, so a wrong pairing would make
 * them read a message as something it is not. The remaining tests cover the free payload of plain
 * messages, Reset on reused ones and a position taken from a piece.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <typeindex>
#include <vector>

#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/MsgCatalogue.h"

using namespace MatchThree;

namespace {

// The type is stored apart from the builder, because the message's constructor sets its own type
// and the test compares the two.
struct CatalogueEntry {
    MsgDispatchType type;
    // Building is put off until the test asks for it, so creating the table constructs no
    // messages.
    std::function<std::shared_ptr<MsgBase>()> build;
    std::type_index expectedClass;
};

// The message class is named by the caller and the argument types are deduced. That is why entries
// spell out empty vectors and null pointers with their full type: a bare {} has no type to deduce.
// The lambda captures the arguments by value, since it runs after this function has returned and
// references to its parameters would dangle.
template <typename T, typename... Args>
CatalogueEntry entry(MsgDispatchType type, Args... args) {
    return {type, [=] { return std::make_shared<T>(args...); }, std::type_index(typeid(T))};
}

using PiecesList = std::vector<std::shared_ptr<Pieces>>;
// A null piece used throughout the table. The constructors listed with it must therefore cope with
// null, including MsgBombWithLineMatch, which otherwise takes its centre cell from the piece it is
// given.
const std::shared_ptr<Pieces> none;
const CoordinateInt cell{1, 2};

// A new message type with its own class needs an entry here; one that travels as a plain MsgBase
// belongs in the withoutClass set of the test below. The order of entries does not matter, but
// each type and each class may appear once only. Argument values are arbitrary, because the test
// looks at type, class and common payload and not at the fields.
std::vector<CatalogueEntry> catalogue() {
    return {
        entry<MsgSwapPieces>(Msg_SwapPieces, none, none, cell, cell),
        entry<MsgPiecesNormalMatch>(Msg_NormalMatchChain),
        entry<MsgPiecesDrop>(Msg_PiecesDrop),
        entry<MsgPiecesMatch>(Msg_PiecesMatch, none, MatchType_None, MatchWay_None),
        entry<MsgFishStartFly>(Msg_FishStartFly, std::vector<FishFlyInfo>{}, std::vector<CoordinateInt>{}),
        entry<MsgHorizontalMatch>(Msg_HorizontalMatch, 1, 2, MatchWay_Normal),
        entry<MsgVerticalMatch>(Msg_VerticalMatch, 1, 2, MatchWay_Normal),
        entry<MsgBombMatch>(Msg_BombMatch, 1, 2, std::vector<CoordinateInt>{}),
        entry<MsgColorMatch>(Msg_ColorMatch, none, std::vector<RecordColorMatch>{}),
        entry<MsgColorMatchInProcess>(Msg_ColorMatchInProcess, none, false),
        entry<MsgColorMatchEnd>(Msg_ColorMatchEnd),
        entry<MsgLineWithLineMatch>(Msg_LineWithLineMatch, none, none, 1, 2),
        entry<MsgFishWithLineMatch>(Msg_FishWithLineMatch, none, none, 1),
        entry<MsgFishWithFishMatch>(Msg_FishWithFishMatch, none, none, 1),
        entry<MsgFishWithBombMatch>(Msg_FishWithBombMatch, none, none, 1),
        entry<MsgBombWithLineMatch>(Msg_BombWithLineMatch, none, none, none),
        entry<MsgBombWithBombMatch>(Msg_BombWithBombMatch, none, none, 1, 2, std::vector<CoordinateInt>{}),
        entry<MsgColorWithNormalEffectMatch>(Msg_ColorWithNormalEffectMatch, none, none, PiecesList{}),
        entry<MsgColorWithNormalEffectMatchInProcess>(Msg_ColorWithNormalEffectMatchInProcess, none, false),
        entry<MsgColorWithColorMatch>(Msg_ColorWithColorMatch, none, none),
        entry<MsgItemMatch>(Msg_ItemMatch),
        entry<MsgBombPropMatch>(Msg_BombPropMatch),
        entry<MsgStepToEffect>(Msg_StepToEffect, none),
        entry<MsgChameleonEffect>(Msg_ChameleonEffect),
        entry<MsgShuffle>(Msg_Shuffle),
        entry<MsgRandomChangeToEffectPieces>(Msg_RandomChangeToEffectPieces),
        entry<MsgScoreUpdate>(Msg_ScoreUpdate, 0, std::vector<RecordScore>{}),
        entry<MsgMissionUpdate>(Msg_MissionUpdate),
        entry<MsgStatisticUpdate>(Msg_StatisticUpdate, MsgStatisticUpdate::StatisticMap{}),
        entry<MsgChocolateSpread>(Msg_ChocolateSpread, std::shared_ptr<ItemBase>(), none, std::shared_ptr<ItemBase>()),
        entry<MsgChocolateGrow>(Msg_ChocolateGrow, std::shared_ptr<ItemBase>()),
        entry<MsgMarshmallowSpread>(Msg_MarshmallowSpread, std::shared_ptr<ItemBase>(), std::shared_ptr<ItemBase>()),
        entry<MsgMarshmallowGrow>(Msg_MarshmallowGrow, std::shared_ptr<ItemBase>()),
        entry<MsgPoppingCandyCollect>(Msg_PoppingCandyCollect, std::shared_ptr<ItemPoppingCandy>()),
        entry<MsgItemMove>(Msg_ItemMove),
        entry<MsgItemFlyJump>(Msg_ItemFlyJump),
        entry<MsgItemFlyBreakDown>(Msg_ItemFlyBreakDown, std::shared_ptr<ItemFly>(), std::shared_ptr<ItemFly>()),
        entry<MsgItemEggMatch>(Msg_ItemEggMatch, std::shared_ptr<ItemEgg>(), 1),
        entry<MsgItemEggBrood>(Msg_ItemEggBrood, std::shared_ptr<ItemEgg>(), PiecesList{}),
        entry<MsgCollectionCreate>(Msg_ItemCollectionCreate, std::shared_ptr<ItemCollectionCreator>(), none, false),
        entry<MsgItemTransBoard>(Msg_ItemTransBoard, std::shared_ptr<ItemTransBoard>(), std::shared_ptr<ItemTransBoard>(),
                                 none, std::vector<std::shared_ptr<ItemBase>>{}),
        entry<MsgGiftPiecesMatch>(Msg_GiftPiecesMatch),
        entry<MsgJellyCakeBombStart>(Msg_JellyCakeBombStart, std::shared_ptr<ItemJellyCake>(),
                                     std::vector<std::shared_ptr<ItemJellyCake>>{}),
        entry<MsgJellyBombBombStart>(Msg_JellyBombBombStart, std::shared_ptr<ItemJellyBomb>(),
                                     std::vector<std::shared_ptr<ItemJellyBomb>>{}),
        entry<MsgMagicStoneBombStart>(Msg_MagicStoneBombStart, std::shared_ptr<ItemMagicStone>(),
                                      std::vector<CoordinateInt>{}),
        entry<MsgStrikeMatchMagicBox>(Msg_MagicBoxStrikeMatch, std::shared_ptr<ItemMagicBox>(),
                                      std::vector<MsgStrikeMatchMagicBox::TargetPos>{}),
        entry<MsgCreateJam>(Msg_CreateJam, std::shared_ptr<ItemJam>()),
        entry<MsgSkillVineHandle>(Msg_SkillVineHandle),
        entry<MsgSkillSnowUpgrade>(Msg_SkillSnowUpgradeHandle),
        entry<MsgSkillChocolateCreate>(Msg_SkillChocolateCreateHandle),
        entry<MsgSkillColourStoneCreate>(Msg_SkillColourStoneCreatedHandle),
        entry<MsgSkillMushroomUpgrade>(Msg_SkillMushroomUpgradeHandle),
        entry<MsgSkillHardStoneUpgrade>(Msg_SkillHardStoneUpgradeHandle),
        entry<MsgSkillCollectionSwap>(Msg_SkillCollectionSwap),
        entry<MsgSkillIceBrickUpgrade>(Msg_SkillIceBrickUpgradeHandle),
        entry<MsgSkillHoneyUpgrade>(Msg_SkillHoneyUpgradeHandle),
        entry<MsgSkillStealPieces>(Msg_SkillStealPieces),
        entry<MsgSkillRepairFence>(Msg_SkillRepairFence),
        entry<MsgSkillFreezeEgg>(Msg_SkillFreezeEgg),
        entry<MsgRestoreFreezeEgg>(Msg_RestoreFreezeEgg),
        entry<MsgSkillLampUpgrade>(Msg_SkillLampUpgradeHandle),
        entry<MsgSkillJamWipeOff>(Msg_SkillJamWipeOffHandle),
        entry<MsgSkillCreateHorVerEffect>(Msg_SkillCreateHorVerEffect),
        entry<MsgSkillCreateBombEffect>(Msg_SkillCreateBombEffect),
        entry<MsgSkillCreateColorEffect>(Msg_SkillCreateColorEffect),
        entry<MsgSkillCreateBombLineEffect>(Msg_SkillCreateBombLineEffect),
        entry<MsgSkillCreateFishEffect>(Msg_SkillCreateFishEffect),
        entry<MsgUpdateSKillProgress>(Msg_UpdateSkillProgress, 0.5f),
        entry<MsgCompleteSkillCollectPieces>(Msg_CompleteSkillColletPieces, uint64_t{7}),
        entry<MsgStrikeLuanchRocketShell>(Msg_RocketShellLuanch, std::shared_ptr<ItemRocketShell>()),
        entry<MsgBlackCandyMatch>(Msg_BlackCandyMatch),
        entry<MsgLampAutoUpgrade>(Msg_LampAutoUpgrade),
        entry<MsgMushroomWholeMatch>(Msg_MushroomWholeMatch),
        entry<MsgBalloonBombMatch>(Msg_BalloonBombMatch, 1.0f, 2.0f),
        entry<MsgSwapTipsInfo>(Msg_SwapTipsInfo, std::shared_ptr<MatchSwap>(), std::shared_ptr<MatchChain>()),
        entry<MsgMoveLineTipsInfo>(Msg_MoveLineTipsInfo),
        entry<MsgEncourageMatchCombo>(Msg_EncourageMatchCombo, 3),
        entry<MsgGameStateChange>(Msg_GameStateChange, GameState_WaitSwap, GameState_Matching),
        entry<MsgGameOver>(Msg_GameOver),
        entry<MsgMatchPosHighLight>(Msg_MatchPosHighLight),
        entry<MsgPiecesSwapBeObstruct>(Msg_PiecesSwapBeObstruct, none, cell),
        entry<MsgStepConsume>(Msg_StepConsume),
        entry<MsgShockBombMatch>(Msg_ShockByBombMatch, 1, 2),
        entry<MsgLineMatchBroken>(Msg_LineMatchBroken, uint64_t{9}, 1, 2),
        entry<MsgChessboardFocusChange>(Msg_ChessboardFocusChange, 1, 2),
        entry<MsgCatAppear>(Msg_CatAppear, std::shared_ptr<ItemCat>(), std::shared_ptr<ItemCatNest>()),
        entry<MsgMailBoxClose>(Msg_MailBoxClose),
        entry<MsgCupHolderBroken>(Msg_CupHolderBroken, 4),
        entry<MsgTransmitStart>(Msg_TransmitStart, std::shared_ptr<ItemTransmit>(), std::shared_ptr<ItemTransmit>()),
        entry<MsgDropCollectOccur>(Msg_DropCollectOccur, std::shared_ptr<ItemCollectionHole>()),
        entry<MsgProfitItemTakeEffect>(Msg_ProfitItemTakeEffect, true, 6),
        entry<MsgCustomMarkCollect>(Msg_CustomMarkCollect),
    };
}

TEST(MsgCatalogue, EveryTypeWithAClassBuildsThatClassWithItsTypeAndNoPayload) {
    // Types that travel as a plain MsgBase, and the one that is never posted and has no class.
    const std::set<int32_t> withoutClass = {Msg_ChessBoardWillChange, Msg_TransmitOver, Msg_ItemFlyParry,
                                            Msg_IntoNextTurn, Msg_AllComplete, Msg_ShockByLineMatch};
    // These sets gather what the table has listed so far. They serve to detect duplicates during
    // the loop, and covered is used again for the gap check after it.
    std::set<int32_t> covered;
    std::set<std::type_index> classes;
    for (const CatalogueEntry& e : catalogue()) {
        const std::shared_ptr<MsgBase> msg = e.build();
        EXPECT_EQ(msg->MsgType, e.type);
        // Applied to the object behind a base pointer, typeid gives the real class only if MsgBase
        // is polymorphic; otherwise it would report MsgBase and each entry would fail.
        EXPECT_EQ(std::type_index(typeid(*msg)), e.expectedClass) << "type " << e.type;
        // Messages with their own class carry data in their fields, so the general payload has to
        // start out empty.
        EXPECT_FALSE(msg->CommonData().has_value()) << "type " << e.type;
        // insert reports false in its second value when the element was already there, which is
        // how a repeated type, and below it a repeated class, is noticed.
        EXPECT_TRUE(covered.insert(e.type).second) << "type " << e.type << " listed twice";
        EXPECT_TRUE(classes.insert(e.expectedClass).second) << "type " << e.type << " shares its class";
    }
    // Start and End are markers and not messages, so the walk runs strictly between them. It also
    // requires the numbers between to be without gaps: an unused value would be in neither set and
    // fail.
    for (int32_t type = Msg_MatchSystem_Start + 1; type < Msg_MatchSystem_End; ++type) {
        // Not-equal acts as an exclusive or here: a type must be in exactly one of the two sets.
        // Listed in both gives true and true, in neither false and false, and either case fails.
        EXPECT_NE(covered.count(type) == 1, withoutClass.count(type) == 1) << "type " << type;
    }
}

TEST(MsgCatalogue, PlainMessagesCarryTheirPayload) {
    MsgBase parry(Msg_ItemFlyParry, uint64_t{42});
    // std::any_cast needs the exact stored type, so the payload is made as uint64_t and read as
    // uint64_t; asking for int would throw.
    EXPECT_EQ(std::any_cast<uint64_t>(parry.CommonData()), 42u);
    // The same name reads the payload without an argument and replaces it with one. Empty braces
    // yield an empty std::any, which clears it.
    parry.CommonData({});
    EXPECT_FALSE(parry.CommonData().has_value());
}

// A message kept for reuse must not hold on to what it last carried, or pieces would live longer
// than the board needs them. Reset therefore has to clear pointers and lists and also return the
// enums to their None values.
TEST(MsgCatalogue, ResetDropsTheReferencesOfReusedMessages) {
    auto piece = std::make_shared<Pieces>();
    MsgPiecesMatch match(piece, MatchType_Bomb, MatchWay_Normal);
    match.Reset();
    EXPECT_EQ(match.matchedPieces, nullptr);
    EXPECT_EQ(match.matchType, MatchType_None);
    EXPECT_EQ(match.matchWay, MatchWay_None);

    MsgPiecesDrop drop;
    // The list holds the same piece twice, which raises its use count from 1 to 3. Only a Reset
    // that releases both entries, after the match message has released its own, brings the count
    // back to 1.
    drop.piecesDropList = {piece, piece};
    drop.Reset();
    EXPECT_TRUE(drop.piecesDropList.empty());
    EXPECT_EQ(piece.use_count(), 1);  // nothing of the piece is held any more
}

// Column and row are given different values, so a swap of the two would show. The other two pieces
// are left at their defaults, so 4 and 6 can only come from the third argument.
TEST(MsgCatalogue, BombWithLineTakesTheCentreCellFromTheCentrePiece) {
    auto centre = std::make_shared<Pieces>();
    centre->Column = 4;
    centre->Row = 6;
    MsgBombWithLineMatch msg(std::make_shared<Pieces>(), std::make_shared<Pieces>(), centre);
    EXPECT_EQ(msg.centerColumn, 4);
    EXPECT_EQ(msg.centerRow, 6);
}

}  // namespace
