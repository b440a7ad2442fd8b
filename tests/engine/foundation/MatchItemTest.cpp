/*
 * Checks how a board cell files elements by layer and answers the game's questions about them, and
 * how elements react to being hit or to being linked together. Most tests build elements, put them
 * into a new MatchItem and then compare its answers, using pointer identity to tell which element
 * was meant. An element's layer has to be set before it is added, because the layer decides where
 * the cell keeps it. Elements with OrderType_None go into a separate ordered list beside the top,
 * pieces and bottom layers. The later tests leave the cell aside and drive ItemBase, ItemFly and
 * ItemMultiLink directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"

using namespace MatchThree;

namespace {

// An element of a given kind and layer with the contract's default policies.
std::shared_ptr<ItemBase> element(MyElement kind, OrderTypeEnum layer, int32_t level = 1) {
    // The item type stays ItemType_None, so what a cell answers for such an element comes from the
    // kind, layer and level set here.
    auto item = std::make_shared<ItemBase>(ItemType_None, level);
    item->ElementType(kind);
    item->OrderType(layer);
    return item;
}

// A default-rule element with a recover time, to show recovery.
class RecoveringItem : public ItemBase {
public:
    // The two times differ on purpose: a 0.3 found in MatchProcessTime and a 0.25 in
    // MatchRecoverTime show which branch of the hit rule ran and that it read the right override.
    explicit RecoveringItem(int32_t level) : ItemBase(ItemType_IceCake, level) {}
    float itemMatchProcessTime() const override { return 0.3f; }
    float itemMatchRecoverTime() const override { return 0.25f; }
};

// Differs from a plain element in one policy answer, so a cell that changes its reply after
// receiving it must have asked the element itself.
class EffectTarget : public ItemBase {
public:
    // The layer is fixed during construction, so the object can be passed straight to addItem.
    explicit EffectTarget(OrderTypeEnum layer) : ItemBase(ItemType_MagicStone, 1) { OrderType(layer); }
    bool itemNeedEffectMatch() const override { return true; }
};

}  // namespace

// Adding to an occupied layer replaces the element there. Removal compares the element, not just
// its layer: asking for the replaced one returns false and leaves its successor in place.
TEST(MatchItem, EachLayerHoldsOneElementAndRemovesOnlyThatOne) {
    MatchItem cell;
    auto first = element(Ele_Vine, OrderType_Top);
    auto second = element(Ele_Honey, OrderType_Top);
    cell.addItem(first);
    cell.addItem(second);
    EXPECT_EQ(cell.getTopOrderItem(), second);
    EXPECT_FALSE(cell.removeItem(first));
    EXPECT_EQ(cell.getTopOrderItem(), second);
    EXPECT_TRUE(cell.removeItem(second));
    EXPECT_FALSE(cell.isHaveTopOrderItem());
    // A null pointer is accepted and reported as not removed, even though the cell's empty layers
    // hold nothing either.
    EXPECT_FALSE(cell.removeItem(nullptr));
}

// Elements outside the layers are kept in the order they arrive, and a repeated one is dropped:
// three are passed in and two remain.
TEST(MatchItem, OtherElementsAreKeptOnceInOrder) {
    MatchItem cell;
    auto spawner = element(Ele_PiecesCreate, OrderType_None);
    auto fence = std::make_shared<ItemFence>(0, 0, 1, MatchDefine::CoorDirection_Top);
    cell.addItems({spawner, fence, spawner});
    EXPECT_EQ(cell.getWholeItems(), (std::vector<MatchItem::ItemPtr>{spawner, fence}));
    // The cell counts as having no order item although it holds two elements, since the question
    // concerns the three layers alone.
    EXPECT_TRUE(cell.isNotAnyOrderItem());
    EXPECT_TRUE(cell.isHavePiecesCreate());
    EXPECT_FALSE(cell.isHaveCollectionHole());

    // A conveyor move takes layered elements only, so spawner and fence stay behind and the output
    // list remains empty.
    std::vector<MatchItem::ItemPtr> carried;
    cell.removeAwayWithTransBoard(carried);
    EXPECT_TRUE(carried.empty());
    EXPECT_EQ(cell.getWholeItems().size(), 2u);

    EXPECT_TRUE(cell.removeItem(spawner));
    EXPECT_FALSE(cell.removeItem(spawner));
}

// The elements are added in the order other, top, middle, bottom, so the expected bottom-to-top
// result cannot come from insertion order. Unlayered elements follow after the layers.
TEST(MatchItem, WholeItemsAndConveyorMoveKeepLayerOrder) {
    MatchItem cell;
    auto top = element(Ele_Vine, OrderType_Top);
    auto middle = element(Ele_Snow, OrderType_Pieces);
    auto bottom = element(Ele_Ice, OrderType_Bottom);
    auto other = element(Ele_CollectOut, OrderType_None);
    cell.addItems({other, top, middle, bottom});
    EXPECT_EQ(cell.getWholeItems(), (std::vector<MatchItem::ItemPtr>{bottom, middle, top, other}));
    EXPECT_TRUE(cell.isHaveFixedOrderTypeItem(OrderType_Pieces));
    // OrderType_None is not treated as a layer, so the answer is false even while the cell holds
    // an element with that order type.
    EXPECT_FALSE(cell.isHaveFixedOrderTypeItem(OrderType_None));

    std::vector<MatchItem::ItemPtr> carried;
    // The move hands over the layered elements from bottom to top and takes them out of the cell,
    // which afterwards lists just the unlayered one.
    cell.removeAwayWithTransBoard(carried);
    EXPECT_EQ(carried, (std::vector<MatchItem::ItemPtr>{bottom, middle, top}));
    EXPECT_EQ(cell.getWholeItems(), (std::vector<MatchItem::ItemPtr>{other}));
}

// All three layers hold the same kind, and the pieces-layer element is added last yet found first.
// Once it is gone the top element is returned ahead of the bottom one, giving the search order
// pieces, then top.
TEST(MatchItem, FixedTypeSearchPrefersThePiecesLayer) {
    MatchItem cell;
    auto top = element(Ele_Honey, OrderType_Top);
    auto middle = element(Ele_Honey, OrderType_Pieces);
    auto bottom = element(Ele_Honey, OrderType_Bottom);
    cell.addItems({top, bottom, middle});
    EXPECT_EQ(cell.getFixedTypeItem(Ele_Honey), middle);
    cell.removeItem(middle);
    EXPECT_EQ(cell.getFixedTypeItem(Ele_Honey), top);
    EXPECT_FALSE(cell.isHaveFixedItem(Ele_Fly));
}

TEST(MatchItem, TopLayerRulesForSwapMatchAndCover) {
    // One top-layer element and the answers expected from its cell. Swapping has no column because
    // each row forbids it.
    struct Case {
        MyElement kind;
        int32_t level;
        bool forbidNormalMatch;
        bool overCover;
    };
    // Level matters for the normal match: a fly blocks it at level 1 but not at level 0. Covering
    // is a separate matter: honey at level 0 covers the piece without blocking the match, while
    // the fly at level 1 does the reverse.
    const Case cases[] = {
        {Ele_Fly, 1, true, false},      {Ele_Fly, 0, false, false},   {Ele_IceBrick, 2, true, true},
        {Ele_Honey, 0, false, true},    {Ele_Vine, 3, false, false},  {Ele_IceBox, 1, false, false},
    };
    for (const Case& c : cases) {
        MatchItem cell;
        cell.addItem(element(c.kind, OrderType_Top, c.level));
        EXPECT_TRUE(cell.isHaveForbidPiecesSwap()) << c.kind;
        EXPECT_EQ(cell.isHaveForbidPiecesNormalMatch(), c.forbidNormalMatch) << c.kind << " level " << c.level;
        EXPECT_EQ(cell.isHaveOverCoverPieces(), c.overCover) << c.kind;
    }
    // Honey covers the piece when it is in the top layer, but the same kind in the pieces layer
    // neither covers nor forbids a swap. The rule therefore depends on the layer as well as the
    // kind.
    MatchItem plain;
    plain.addItem(element(Ele_Honey, OrderType_Pieces));
    EXPECT_FALSE(plain.isHaveForbidPiecesSwap());
    EXPECT_FALSE(plain.isHaveOverCoverPieces());
}

// The cell is built up from the bottom so that each flag is seen to take effect only when an
// element in a layer that is read for it arrives: the top layer for drops, the pieces layer for
// terrain.
TEST(MatchItem, DropAndTerrainFlagsComeFromTheirLayers) {
    MatchItem cell;
    auto bottom = element(Ele_Ice, OrderType_Bottom);
    bottom->IsOccupyTerrain = true;  // not read for the bottom layer
    bottom->IsForbidPiecesDrop(true);
    cell.addItem(bottom);
    EXPECT_FALSE(cell.isHaveOccupyTerrain());
    EXPECT_FALSE(cell.isHaveForbidPiecesDrop());
    auto top = element(Ele_Vine, OrderType_Top);
    top->IsForbidPiecesDrop(true);
    cell.addItem(top);
    EXPECT_TRUE(cell.isHaveForbidPiecesDrop());
    auto middle = element(Ele_Snow, OrderType_Pieces);
    middle->IsOccupyTerrain = true;
    cell.addItem(middle);
    EXPECT_TRUE(cell.isHaveOccupyTerrain());
}

// Fences are unlayered, so two of them can share a cell where two elements of one layer could not.
// They are told apart by the side they stand on.
TEST(MatchItem, FencesOnSeveralSidesAreAllFound) {
    MatchItem cell;
    auto left = std::make_shared<ItemFence>(2, 2, 1, MatchDefine::CoorDirection_Left);
    auto top = std::make_shared<ItemFence>(2, 2, 1, MatchDefine::CoorDirection_Top);
    cell.addItems({left, top});
    EXPECT_EQ(cell.getItemFence(MatchDefine::CoorDirection_Left), left);
    EXPECT_EQ(cell.getItemFence(MatchDefine::CoorDirection_Top), top);
    EXPECT_FALSE(cell.isHaveItemFence(MatchDefine::CoorDirection_Right));
    EXPECT_TRUE(cell.isNotAnyOrderItem());
}

TEST(MatchItem, PolicyQueriesAskTheLayeredElements) {
    MatchItem cell;
    cell.addItem(element(Ele_Ice, OrderType_Bottom));
    EXPECT_FALSE(cell.isHaveNeedEffectMatchItem());
    // Goes into the same bottom layer as the plain ice element, so the changed answer is due to
    // the override and not to the layer.
    cell.addItem(std::make_shared<EffectTarget>(OrderType_Bottom));
    EXPECT_TRUE(cell.isHaveNeedEffectMatchItem());

    MatchItem covered;
    auto fly = std::make_shared<ItemFly>(1);
    covered.addItem(fly);
    EXPECT_TRUE(covered.isHaveBreakJamSpread());
    EXPECT_TRUE(covered.isHaveFishFirstMatchTarget());
    // Set by hand here; ItemFly sets this flag itself when a high-level fly is hit. From then on
    // the fly no longer counts as a first target for fish.
    fly->NeedBreakDown = true;
    EXPECT_FALSE(covered.isHaveFishFirstMatchTarget());
}

TEST(MatchItem, TapAnswersWithTheIdleTopOrPiecesLayerElement) {
    auto piece = std::make_shared<Pieces>();
    auto fly = std::make_shared<ItemFly>(1);
    // The attached piece links the fly's tap answer to that piece's drop state, which the steps
    // below change.
    fly->AttachPieces = piece;
    auto middle = element(Ele_Snow, OrderType_Pieces);

    MatchItem cell;
    cell.addItems({fly, middle});
    EXPECT_EQ(cell.getClickRespondItemAtColumnRow(0, 0), fly);

    // A fly whose piece is moving does not answer, nor does the pieces layer in its place.
    piece->DropState = DropState_Dropping;
    EXPECT_EQ(cell.getClickRespondItemAtColumnRow(0, 0), nullptr);

    // A top element already being matched lets the idle pieces-layer element answer.
    piece->DropState = DropState_None;
    fly->MatchState = MatchState_Matching;
    EXPECT_EQ(cell.getClickRespondItemAtColumnRow(0, 0), middle);
    middle->MatchState = MatchState_Matching;
    EXPECT_EQ(cell.getClickRespondItemAtColumnRow(0, 0), nullptr);

    MatchItem iceBoxCell;
    auto iceBox = std::make_shared<ItemIceBox>(1);
    iceBoxCell.addItem(iceBox);
    EXPECT_EQ(iceBoxCell.getClickRespondItemAtColumnRow(0, 0), iceBox);  // holds no piece: nothing moves
}

// The linked list is checked as well as the cell, because an empty list shows that onDelete was
// run on the element itself and that the cell did not merely forget it.
TEST(MatchItem, OnDeleteReachesEveryElementAndEmptiesTheCell) {
    auto reality = std::make_shared<ItemMultiLink>(ItemType_JellyBomb, 1);
    auto part = std::make_shared<ItemMultiLink>(ItemType_JellyBomb, 1);
    part->RealityObject = reality;
    reality->addLinkedObject(part);
    reality->OrderType(OrderType_Pieces);
    MatchItem cell;
    cell.addItems({reality, element(Ele_CollectOut, OrderType_None)});
    cell.onDelete();
    EXPECT_TRUE(cell.getWholeItems().empty());
    EXPECT_TRUE(reality->getLinkedObject().empty());
}

// A hit that leaves levels over starts recovery: 3 minus 1 gives 2. A hit that uses them up starts
// matching instead, and the level stops at 0, so 2 minus 999 does not go negative. An element
// already matching refuses further hits.
TEST(ItemBase, DefaultHitRule) {
    RecoveringItem survives(3);
    EXPECT_TRUE(survives.itemMatchDecreaseLevel(1, nullptr));
    EXPECT_EQ(survives.ItemLevel(), 2);
    EXPECT_EQ(survives.MatchRecoverState, MatchRecover_Ing);
    EXPECT_FLOAT_EQ(survives.MatchRecoverTime, 0.25f);

    RecoveringItem breaks(2);
    EXPECT_TRUE(breaks.itemMatchDecreaseLevel(999, nullptr));
    EXPECT_EQ(breaks.ItemLevel(), 0);
    EXPECT_EQ(breaks.MatchState, MatchState_Matching);
    EXPECT_FLOAT_EQ(breaks.MatchProcessTime, 0.3f);
    EXPECT_EQ(breaks.MatchRecoverState, MatchRecover_None);
    EXPECT_FALSE(breaks.itemMatchDecreaseLevel(1, nullptr));

    // Survives at level 1 by the same rule, but the plain class, without the 0.25 override, does
    // not enter recovery.
    ItemBase noRecovery(ItemType_None, 2);
    EXPECT_TRUE(noRecovery.itemMatchDecreaseLevel(1, nullptr));
    EXPECT_TRUE(noRecovery.isMatchRecoverStateNone());
    EXPECT_EQ(noRecovery.BlockType, Block_Item);
}

// A hit on a level 3 fly is accepted without lowering its level; it only marks the fly for
// breaking down. While that mark is set, more hits and matches next to it are refused. At level 1
// the usual countdown applies and 999 ends at 0.
TEST(ItemFly, SplitsAtHighLevelAndLosesOneLevelBelow) {
    ItemFly big(3);
    EXPECT_TRUE(big.itemMatchDecreaseLevel(1, nullptr));
    EXPECT_EQ(big.ItemLevel(), 3);
    EXPECT_TRUE(big.NeedBreakDown);
    EXPECT_FALSE(big.itemMatchDecreaseLevel(1, nullptr));
    EXPECT_FALSE(big.itemNeedPiecesRoundMatch(PiecesType_A));

    ItemFly small(1);
    EXPECT_TRUE(small.itemMatchDecreaseLevel(999, nullptr));
    EXPECT_EQ(small.ItemLevel(), 0);
    EXPECT_EQ(small.MatchState, MatchState_Matching);
    EXPECT_FLOAT_EQ(small.MatchProcessTime, MatchConfig::Cof_MatchTime_ItemFly);
    EXPECT_TRUE(small.isMatchRecoverStateNone());
}

// Four linked objects form one element: the reality plus three parts that point to it. The parts
// start at level 1 and the reality at 3, so reading 3 through a part proves that the level is
// forwarded.
TEST(ItemMultiLink, EveryCellAnswersForTheWholeElement) {
    auto reality = std::make_shared<ItemMultiLink>(ItemType_SafeBox, 3);
    std::vector<std::shared_ptr<ItemMultiLink>> parts;
    for (auto corner : {SquareCorner_RightTop, SquareCorner_RightBottom, SquareCorner_LeftBottom}) {
        auto part = std::make_shared<ItemMultiLink>(ItemType_SafeBox, 1);
        part->RealityObject = reality;
        part->CornerType = corner;
        reality->addLinkedObject(part);
        parts.push_back(part);
    }
    EXPECT_TRUE(reality->isReality());
    EXPECT_FALSE(parts[0]->isReality());
    EXPECT_EQ(parts[1]->getLinkedObject(), parts);
    // The reality comes first, followed by the parts: 1 + 3 = 4 objects, whichever of them is
    // asked.
    const auto all = parts[2]->getAllObject();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], reality);

    EXPECT_EQ(parts[0]->ItemLevel(), 3);
    // Writing works through a part too, so any cell that is hit lowers the shared level.
    parts[0]->ItemLevel(1);
    EXPECT_EQ(reality->ItemLevel(), 1);

    reality->MatchRecoverState = MatchRecover_Ing;
    EXPECT_FALSE(parts[2]->isMatchRecoverStateNone());

    // Called on one part, it sets the match state of all four objects, the reality included.
    parts[1]->allIntoMatching();
    for (const auto& obj : all) EXPECT_EQ(obj->MatchState, MatchState_Matching);
    EXPECT_FALSE(parts[0]->isMatchStateNone());
}
