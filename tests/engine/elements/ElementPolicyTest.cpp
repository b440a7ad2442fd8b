/*
 * Checks how element kinds describe themselves to the rest of the engine, without any hit being
 * made. A table pairs a factory with the expected type, element id, slot, starting level and a
 * string of letters; one loop builds each element and turns its flags and query results into the
 * same kind of string for comparison. The letters are produced in one fixed order, so the table
 * strings have to keep it. A second test changes a field of a live element and asks again, because
 * some answers depend on state and not just on the kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ElementTestSupport.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemBearInHoney.h"
#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/kinds/ItemBowling.h"
#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemChocMachine.h"
#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemCollectionHole.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemDoubleBox.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemFruitDish.h"
#include "engine/elements/kinds/ItemHardStone.h"
#include "engine/elements/kinds/ItemHoney.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemIceBrick.h"
#include "engine/elements/kinds/ItemIceCake.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/kinds/ItemMagicStone.h"
#include "engine/elements/kinds/ItemMailBox.h"
#include "engine/elements/kinds/ItemMarshmallowLump.h"
#include "engine/elements/kinds/ItemMarshmallowNet.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemPoppingCandy.h"
#include "engine/elements/kinds/ItemPotion.h"
#include "engine/elements/kinds/ItemRoadFinal.h"
#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/kinds/ItemSafeBox.h"
#include "engine/elements/kinds/ItemSnowCake.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/elements/kinds/ItemWhiteChoc.h"
#include "engine/elements/kinds/ItemWoodBox.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

using Make = std::function<std::shared_ptr<ItemBase>()>;

// The reality of a four-cell element; its other cells go with the vector.
template <typename Kind, typename... Args>
Make square(Args... args) {
    // Arguments are captured by value, since the factory runs long after square() has returned; a
    // captured reference would dangle. The temporary vector dies at the end of the expression, so
    // a row keeps one cell and its answers must hold with the others gone.
    return [=] { return makeSquare<Kind>(3, 5, args...).front(); };
}

struct PolicyRow {
    const char* name;
    Make make;
    ItemTypeEnum itemType;
    // Not derivable from the type alone: both portal ends have ItemType_Transmit, but the entrance
    // is Ele_Transmit_In and the exit Ele_Transmit_Out.
    MyElement element;
    // Rows with OrderType_None sit in none of the piece, top or bottom slots. Except for the cat,
    // which rides conveyors, they expect an empty answer string.
    OrderTypeEnum slot;
    // The level straight after construction. Kinds whose answers change with the level appear
    // twice: a mushroom is a preferred fish target at 2 but not at 1, and a cup holder at 1 but
    // not at 0.
    int32_t level;
    // Letters of the answers that are true, in this order: O fills its cell, C rides conveyors,
    // D / S / N forbid the piece's drop / swap / ordinary match, H hides the piece, E effect on
    // the cell, P colour-A match beside, R colour-bomb effect of colour A beside, X any effect of
    // colour A beside (the type the engine passes with enhanced colour rounds off), J breaks jam,
    // F preferred fish target, A travels with its piece, M one cell of a multi-cell element.
    const char* answers;
};

// Encodes the answers as one letter per yes, so a single string comparison covers fourteen
// questions and a failure shows which letters differ. An ice cake gives CE: it rides conveyors and
// takes effects on its cell, and every other question is answered no.
std::string answersOf(const ItemBase& item) {
    std::string s;
    // Appends to s by reference, so the order of the calls below is the order of the letters.
    // Swapping two calls breaks the rows whose strings hold both letters.
    auto put = [&s](char letter, bool yes) {
        if (yes) s += letter;
    };
    put('O', item.IsOccupyTerrain);
    put('C', item.EnableWithTransBoard);
    put('D', item.IsForbidPiecesDrop());
    put('S', item.IsForbidPiecesSwap());
    put('N', item.IsForbidPiecesNormalMatch);
    put('H', item.IsOverCoverPieces);
    put('E', item.itemNeedEffectMatch());
    // The colour questions ask about PiecesType_A throughout. That is why a stone of colour A
    // expects P and R while the same stone of colour B loses exactly these two: OCEPRJF against
    // OCEJF.
    put('P', item.itemNeedPiecesRoundMatch(PiecesType_A));
    put('R', item.itemNeedEffectRoundMatch(MatchType_Color, PiecesType_A));
    // Same question as the line above with MatchType_None in place of MatchType_Color. The two
    // must stay separate: snow says yes to R and no to X, while honey, chocolate and the mushroom
    // say yes to both.
    put('X', item.itemNeedEffectRoundMatch(MatchType_None, PiecesType_A));
    put('J', item.getBreakJamSpread());
    put('F', item.isFishFirstMatchTarget());
    put('A', item.isAttachPieces());
    put('M', item.IsMultiLinkItem);
    return s;
}

// Levels come from the constructors: an egg built with (1, 2, 3) starts at 3, while jelly bomb and
// fruit dish start at 8 without being given a level. A fly shows how a level moves answers: at 1
// it expects CSNEPRJFA, at 2 the letters P and R are gone, so matches and colour effects beside it
// no longer count for it. A new kind needs a row here, since the loop knows only what the table
// lists.
const PolicyRow kRows[] = {
    {"ice", [] { return std::make_shared<ItemIceCake>(2); }, ItemType_IceCake, Ele_Ice, OrderType_Bottom, 2, "CE"},
    {"snow", [] { return std::make_shared<ItemSnowCake>(2); }, ItemType_Snow, Ele_Snow, OrderType_Pieces, 2, "OCEPRJF"},
    {"wood box", [] { return std::make_shared<ItemWoodBox>(1); }, ItemType_WoodBox, Ele_WoodBox, OrderType_Pieces, 1,
     "OCEPRJF"},
    {"hard stone", [] { return std::make_shared<ItemHardStone>(1); }, ItemType_HardStone, Ele_HardStone,
     OrderType_Pieces, 1, "OCEJF"},
    {"colour stone of A", [] { return std::make_shared<ItemColourStone>(1, PiecesType_A); }, ItemType_ColourStone,
     Ele_ColourStone, OrderType_Pieces, 1, "OCEPRJF"},
    {"colour stone of B", [] { return std::make_shared<ItemColourStone>(1, PiecesType_B); }, ItemType_ColourStone,
     Ele_ColourStone, OrderType_Pieces, 1, "OCEJF"},
    {"popping candy", [] { return std::make_shared<ItemPoppingCandy>(1); }, ItemType_PoppingCandy, Ele_PoppingCandy,
     OrderType_Pieces, 1, "OCEPRJ"},
    {"honey", [] { return std::make_shared<ItemHoney>(1); }, ItemType_Honey, Ele_Honey, OrderType_Top, 1,
     "OCDSNHEPRXJF"},
    {"ice brick", [] { return std::make_shared<ItemIceBrick>(1); }, ItemType_IceBrick, Ele_IceBrick, OrderType_Top, 1,
     "OCDSNHEPRJF"},
    {"vine", [] { return std::make_shared<ItemVine>(1); }, ItemType_Vine, Ele_Vine, OrderType_Top, 1, "CDSEF"},
    {"fly of level 1", [] { return std::make_shared<ItemFly>(1); }, ItemType_Fly, Ele_Fly, OrderType_Top, 1,
     "CSNEPRJFA"},
    {"fly of level 2", [] { return std::make_shared<ItemFly>(2); }, ItemType_Fly, Ele_Fly, OrderType_Top, 2,
     "CSNEJFA"},
    {"ice box", [] { return std::make_shared<ItemIceBox>(1); }, ItemType_IceBox, Ele_IceBox, OrderType_Top, 1,
     "CSEJFA"},
    {"chocolate", [] { return std::make_shared<ItemChocolate>(2); }, ItemType_Chocolate, Ele_Chocolate,
     OrderType_Pieces, 2, "OCEPRXJF"},
    {"chocolate machine", [] { return std::make_shared<ItemChocMachine>(1, 2); }, ItemType_ChocMachine,
     Ele_ChocMachine, OrderType_Pieces, 1, "OCJ"},
    {"white chocolate", [] { return std::make_shared<ItemWhiteChoc>(1); }, ItemType_WhiteChoc, Ele_WhiteChoc,
     OrderType_Pieces, 1, "OCEPRXJF"},
    {"marshmallow lump", [] { return std::make_shared<ItemMarshmallowLump>(1); }, ItemType_Marshmallow_Lump,
     Ele_Marshmallow_Lump, OrderType_Bottom, 1, "CEF"},
    {"marshmallow net", [] { return std::make_shared<ItemMarshmallowNet>(1); }, ItemType_Marshmallow_Net,
     Ele_Marshmallow_Net, OrderType_Top, 1, "CDSEF"},
    {"lamp", [] { return std::make_shared<ItemLamp>(1); }, ItemType_Lamp, Ele_Lamp, OrderType_Pieces, 1, "OCEPRJF"},
    {"jam", [] { return std::make_shared<ItemJam>(1, 2); }, ItemType_Jam, Ele_Jam, OrderType_None, 1, ""},
    {"black candy", [] { return std::make_shared<ItemBlackCandy>(1); }, ItemType_BlackCandy, Ele_BlackCandy,
     OrderType_Pieces, 1, "OEPRJF"},
    {"mushroom of level 2", [] { return std::make_shared<ItemMushroom>(2); }, ItemType_Mushroom, Ele_Mushroom,
     OrderType_Pieces, 2, "OCEPRXJF"},
    {"mushroom of level 1", [] { return std::make_shared<ItemMushroom>(1); }, ItemType_Mushroom, Ele_Mushroom,
     OrderType_Pieces, 1, "OCEPRXJ"},
    {"cup holder", [] { return std::make_shared<ItemCupHolder>(1, 7); }, ItemType_CupHolder, Ele_CupHolder,
     OrderType_Pieces, 1, "OEPRJF"},
    {"cup holder at 0", [] { return std::make_shared<ItemCupHolder>(0, 7); }, ItemType_CupHolder, Ele_CupHolder,
     OrderType_Pieces, 0, "OEPRJ"},
    {"magic box", [] { return std::make_shared<ItemMagicBox>(2); }, ItemType_MagicBox, Ele_MagicBox, OrderType_Pieces,
     2, "OCEPJ"},
    {"magic stone", [] { return std::make_shared<ItemMagicStone>(2, Direction_Left); }, ItemType_MagicStone,
     Ele_MagicStone, OrderType_Pieces, 2, "OCEPJ"},
    {"rocket shell", [] { return std::make_shared<ItemRocketShell>(2, Place_Vertical); }, ItemType_RocketShell,
     Ele_RocketShell, OrderType_Pieces, 2, "OCEPJ"},
    {"mail box", [] { return std::make_shared<ItemMailBox>(1); }, ItemType_MailBox, Ele_MailBox, OrderType_Pieces, 1,
     "OCEPRJF"},
    {"egg", [] { return std::make_shared<ItemEgg>(1, 2, 3); }, ItemType_Egg, Ele_Egg, OrderType_Pieces, 3, "OCEPRJ"},
    {"cat nest", [] { return std::make_shared<ItemCatNest>(1, true); }, ItemType_CatNest, Ele_CatNest,
     OrderType_Pieces, 1, "OCEPRJF"},
    {"bear in honey", [] { return std::make_shared<ItemBearInHoney>(1); }, ItemType_BearInHoney, Ele_BearInHoney,
     OrderType_Pieces, 1, "OC"},
    {"cat", [] { return std::make_shared<ItemCat>(); }, ItemType_Cat, Ele_Cat, OrderType_None, 1, "C"},
    {"bear under ice", [] { return std::make_shared<ItemBearBottomIce>(2); }, ItemType_BearBottomIce,
     Ele_BearBottomIce, OrderType_None, 2, ""},
    {"curtain", [] { return std::make_shared<ItemCurtain>(1, 8, 3, 2, PiecesType_A, 10); }, ItemType_Curtain,
     Ele_Curtain, OrderType_None, 1, ""},
    {"fence", [] { return std::make_shared<ItemFence>(1, 2, 1, CoordinateInt(1, 0)); }, ItemType_Fence, Ele_Fence,
     OrderType_None, 1, ""},
    {"double box", [] { return std::make_shared<ItemDoubleBox>(1, 2); }, ItemType_DoubleBox, Ele_DoubleBox,
     OrderType_None, 1, ""},
    {"jelly bomb", square<ItemJellyBomb>(), ItemType_JellyBomb, Ele_JellyBomb, OrderType_Pieces, 8, "OEPJFM"},
    {"jelly cake", square<ItemJellyCake>(), ItemType_JellyCake, Ele_JellyCake, OrderType_Pieces, 2, "OEPRJFM"},
    {"fruit dish", square<ItemFruitDish>(), ItemType_FruitDish, Ele_FruitDish, OrderType_Pieces, 8, "OEPRJM"},
    {"safe box", square<ItemSafeBox>(3), ItemType_SafeBox, Ele_SafeBox, OrderType_Pieces, 3, "OEJM"},
    {"potion holding A",
     [] {
         auto potion = makeSquare<ItemPotion>(3, 5).front();
         // Colour A is passed second of four, so the P and R in the expected string show that the
         // potion answers for a colour it holds that is not listed first.
         potion->setPotionType(PiecesType_B, PiecesType_A, PiecesType_C, PiecesType_D);
         return potion;
     },
     ItemType_Potion, Ele_Potion, OrderType_Pieces, 4, "OEPRJM"},
    {"bowling box, door closed", square<ItemBowling>(), ItemType_Bowling, Ele_Bowling, OrderType_Pieces, 6, "OEJM"},
    {"collectible creator", [] { return std::make_shared<ItemCollectionCreator>(nullptr, 5); },
     ItemType_CollectionCreator, Ele_CollectionCreator, OrderType_Pieces, 4, "OEPJM"},
    {"drill", [] { return std::make_shared<ItemDrill>(nullptr, Direction_Top, PiecesType_A, 5, 1); }, ItemType_Drill,
     Ele_Drill, OrderType_Pieces, 1, "OJM"},
    {"spawner", [] { return std::make_shared<ItemPiecesCreate>(1, 8); }, ItemType_PiecesCreate, Ele_PiecesCreate,
     OrderType_None, 0, ""},
    {"portal entrance", [] { return std::make_shared<ItemTransmit>(1, 2, 5, 6, TransmitType_In); }, ItemType_Transmit,
     Ele_Transmit_In, OrderType_None, 0, ""},
    {"portal exit", [] { return std::make_shared<ItemTransmit>(5, 6, 1, 2, TransmitType_Out); }, ItemType_Transmit,
     Ele_Transmit_Out, OrderType_None, 0, ""},
    {"conveyor", [] { return std::make_shared<ItemTransBoard>(1, 2, Direction_Right, 2, 2); }, ItemType_TransBoard,
     Ele_TransBoard, OrderType_None, 0, ""},
    {"road end", [] { return std::make_shared<ItemRoadFinal>(1, 2); }, ItemType_RoadFinal, Ele_RoadFinal,
     OrderType_None, 0, ""},
    {"exit cell", [] { return std::make_shared<ItemCollectionHole>(1, 2); }, ItemType_CollectionHole, Ele_CollectOut,
     OrderType_None, 0, ""},
};

}  // namespace

// Every kind's slot, flags and answers to the hit questions, as the engine's routing reads them.
TEST(ElementPolicy, EveryKindAnswersItsRow) {
    for (const PolicyRow& row : kRows) {
        SCOPED_TRACE(row.name);
        auto item = row.make();
        // The one expectation without a column: every row must be a Block_Item, whatever its slot.
        EXPECT_EQ(item->BlockType, Block_Item);
        EXPECT_EQ(item->ItemType, row.itemType);
        EXPECT_EQ(item->ElementType(), row.element);
        EXPECT_EQ(item->OrderType(), row.slot);
        EXPECT_EQ(item->ItemLevel(), row.level);
        EXPECT_EQ(answersOf(*item), row.answers);
    }
}

// The answers that depend on state move with it.
TEST(ElementPolicy, StateDependentAnswersFollowTheState) {
    auto fly = std::make_shared<ItemFly>(1);
    // Set by hand, because a hit would lower a fly of this level to 0 instead of marking it to
    // split.
    fly->NeedBreakDown = true;
    EXPECT_FALSE(fly->isFishFirstMatchTarget());

    auto mail = std::make_shared<ItemMailBox>(1);
    mail->IsClosed = true;
    EXPECT_FALSE(mail->isFishFirstMatchTarget());

    auto snow = std::make_shared<ItemSnowCake>(1);
    // The level stays 1 here: being matched is enough to drop out, so a fish does not prefer an
    // element that is already being cleared.
    snow->MatchState = MatchState_Matching;
    EXPECT_FALSE(snow->isFishFirstMatchTarget());

    // The whole vector is kept, unlike in square(), because the answer of one cell depends on
    // another cell that has to stay alive.
    auto jelly = makeSquare<ItemJellyBomb>(3, 5);
    // Level 0 is set through the third cell and the question goes to the first, so a cell must
    // look beyond its own fields to answer.
    jelly[2]->ItemLevel(0);
    EXPECT_FALSE(jelly[0]->isFishFirstMatchTarget());
}
