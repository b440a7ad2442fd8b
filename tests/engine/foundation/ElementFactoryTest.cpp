/*
 * These tests create elements through MatchDataPool and then look at every place a creation leaves
 * a trace: the cell's item layers, the per-kind records, the id and position lookups, and marks on
 * tiles. Creation takes a cell, a kind, a level and options whose meaning changes with the kind.
 * An element covering several cells is placed whole or not at all. The later tests cover the
 * pool's random draws, which are compared by seeding the generator again and repeating the draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PoolOfSize.h"
#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/kinds/ItemMarshmallowLump.h"
#include "engine/elements/kinds/ItemSafeBox.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"

using namespace MatchThree;

namespace {

using Cells = std::vector<CoordinateInt>;

// The pieces-layer element of a cell.
MatchDataPool::ItemPtr piecesLayer(const MatchDataPool& pool, int32_t column, int32_t row) {
    return pool._items(column, row)->getPiecesOrderItem();
}

// The loop bounds come from static members rather than from the pool passed in, so that pool must
// be one with the current board size. Items on all layers are counted, not just the pieces layer.
int32_t itemsOnBoard(const MatchDataPool& pool) {
    int32_t count = 0;
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r)
            count += static_cast<int32_t>(pool._items(c, r)->getWholeItems().size());
    return count;
}

}  // namespace

TEST(ElementFactory, FourCellElementsSpreadRightAndDownFromTheirTopLeftCell) {
    onFreshThread([] {
        const auto pool = poolOfSize(9, 9);
        const auto main = std::dynamic_pointer_cast<ItemJellyBomb>(pool->createElementAtColumnRow(2, 5, Ele_JellyBomb, 1));
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isReality());
        EXPECT_EQ(piecesLayer(*pool, 2, 5), main);
        // Rows grow upwards, so the cell below (2,5) is (2,4). The linked parts run clockwise from
        // the main cell: right top, right bottom, left bottom.
        const Cells partCells{{3, 5}, {3, 4}, {2, 4}};
        const std::vector<SquareCornerTypeEnum> corners{SquareCorner_RightTop, SquareCorner_RightBottom,
                                                        SquareCorner_LeftBottom};
        const auto parts = main->getLinkedObject();
        ASSERT_EQ(parts.size(), 3u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i]->CornerType, corners[i]);
            // The link goes both ways: the main element lists its parts, and each part points back
            // to it, so a hit on any of the four cells can be led to the main one.
            EXPECT_EQ(parts[i]->RealityObject, main);
            EXPECT_EQ(piecesLayer(*pool, partCells[i].column, partCells[i].row), parts[i]);
        }
        // Four cells are occupied but only the main element is recorded, so the count is of
        // elements and not of cells.
        EXPECT_EQ(pool->getElementCount(Ele_JellyBomb), 1);

        const auto safe = std::dynamic_pointer_cast<ItemSafeBox>(pool->createElementAtColumnRow(5, 5, Ele_SafeBox, 3));
        ASSERT_TRUE(safe);
        EXPECT_EQ(safe->ItemLevel(), 3);
    });
}

TEST(ElementFactory, DrillPartFollowsItsDirection) {
    onFreshThread([] {
        struct Case {
            int32_t direction;
            CoordinateInt second;
        };
        // The second cell is one step from (4,4) in the drill's direction; top means row + 1,
        // which gives (4,5).
        for (const Case& c : {Case{Direction_Top, {4, 5}}, Case{Direction_Right, {5, 4}},
                              Case{Direction_Down, {4, 3}}, Case{Direction_Left, {3, 4}}}) {
            const auto pool = poolOfSize(9, 9);
            // After level and direction come the collected colour as a number, where 2 reads back
            // as PiecesType_B, and the amount to collect, 8.
            const auto drill =
                std::dynamic_pointer_cast<ItemDrill>(pool->createElementAtColumnRow(4, 4, Ele_Drill, 1, c.direction, 2, 8, 1));
            ASSERT_TRUE(drill);
            EXPECT_EQ(drill->CollectType, PiecesType_B);
            EXPECT_EQ(drill->CollectCount, 8);
            const auto parts = drill->getLinkedObject();
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(piecesLayer(*pool, c.second.column, c.second.row), parts[0]) << "direction " << c.direction;
        }
    });
}

TEST(ElementFactory, ElementThatWouldLeaveTheBoardIsNotCreated) {
    onFreshThread([] {
        struct Case {
            const char* name;
            int32_t column, row;
            MyElement type;
            int32_t level, option1;
        };
        // Valid columns and rows are 0 to 8, and each multi-cell entry starts on the board but
        // needs a cell beyond it. The turned bear of level 2 at column 6, for example, would cover
        // columns 6 to 9, and the potion on row 0 would need row -1.
        const std::vector<Case> cases = {
            {"jelly bomb on the right edge", 8, 4, Ele_JellyBomb, 1, 0},
            {"potion on the bottom row", 3, 0, Ele_Potion, 1, 1},
            {"collection creator in the corner", 8, 0, Ele_CollectionCreator, 2, 0},
            {"drill facing off the left edge", 0, 4, Ele_Drill, 1, Direction_Left},
            {"upright bear two high on row 0", 2, 0, Ele_BearBottomIce, 1, 1},
            {"turned bear four wide at column 6", 6, 5, Ele_BearBottomIce, 2, 0},
            {"cell off the board", 9, 0, Ele_Ice, 1, 0},
            {"hole off the board", -1, 3, Ele_Hole, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto pool = poolOfSize(9, 9);
            EXPECT_EQ(pool->createElementAtColumnRow(c.column, c.row, c.type, c.level, c.option1), nullptr);
            // Checking the whole board shows that no part is left behind on the cells that did
            // fit, and the record count shows that nothing was registered before the refusal.
            EXPECT_EQ(itemsOnBoard(*pool), 0);
            EXPECT_EQ(pool->getElementCount(c.type), 0);
        }
    });
}

TEST(ElementFactory, BearFootprintRunsColumnByColumnFromTheTopLeftCell) {
    Cells cells;
    // At level 2 the upright footprint is two columns wide and four rows high, and turning swaps
    // this to four by two. Each column is listed from top to bottom before the next one begins.
    MatchDataPool::getBearBottomIceHoldPosList({4, 6}, 2, false, cells);
    EXPECT_EQ(cells, (Cells{{4, 6}, {4, 5}, {4, 4}, {4, 3}, {5, 6}, {5, 5}, {5, 4}, {5, 3}}));
    // The same vector is passed again without clearing it, and eight cells are expected rather
    // than sixteen, so the call replaces earlier contents.
    MatchDataPool::getBearBottomIceHoldPosList({4, 6}, 2, true, cells);
    EXPECT_EQ(cells, (Cells{{4, 6}, {4, 5}, {5, 6}, {5, 5}, {6, 6}, {6, 5}, {7, 6}, {7, 5}}));
    // Level 0 covers no cells, and the previous result must be gone as well.
    MatchDataPool::getBearBottomIceHoldPosList({4, 6}, 0, true, cells);
    EXPECT_TRUE(cells.empty());

    onFreshThread([] {
        const auto pool = poolOfSize(9, 9);
        // Option 1 means upright; any other value turns the bear.
        const auto bear =
            std::dynamic_pointer_cast<ItemBearBottomIce>(pool->createElementAtColumnRow(4, 6, Ele_BearBottomIce, 2, 0));
        ASSERT_TRUE(bear);
        Cells expected;
        MatchDataPool::getBearBottomIceHoldPosList({4, 6}, 2, true, expected);
        EXPECT_EQ(bear->getHoldPositionList(), expected);
    });
}

TEST(ElementFactory, FenceIsFoundFromBothOfItsCells) {
    onFreshThread([] {
        const auto pool = poolOfSize(9, 9);
        // A fence lies on the edge between two cells but is stored once. The top edge of (3,3) is
        // the bottom edge of (3,4), so both lookups must return the same object.
        const auto top = pool->createElementAtColumnRow(3, 3, Ele_Fence, 1, FencePos_Top, 0);
        ASSERT_TRUE(top);
        EXPECT_EQ(pool->getItemFence(3, 3, MatchDefine::CoorDirection_Top), top);
        EXPECT_EQ(pool->getItemFence(3, 4, MatchDefine::CoorDirection_Bottom), top);
        // The top edge of (3,4) is a different edge, so finding the fence there would mean the
        // lookup ignored the direction.
        EXPECT_FALSE(pool->checkItemFenceExist(3, 4, MatchDefine::CoorDirection_Top));

        const auto left = pool->createElementAtColumnRow(6, 2, Ele_Fence, 1, FencePos_Left, 1);
        ASSERT_TRUE(left);
        EXPECT_TRUE(pool->checkItemFenceExist(5, 2, MatchDefine::CoorDirection_Right));
        // Only a fence whose second option is 0 is one the fence skill may rebuild.
        ASSERT_EQ(pool->fenceRecordList.size(), 1u);
        EXPECT_EQ(pool->fenceRecordList[0]->posType, MatchDefine::CoorDirection_Top);
        // A position value of 7 names no edge, so nothing is created and the fence count stays at
        // the two made above.
        EXPECT_EQ(pool->createElementAtColumnRow(1, 1, Ele_Fence, 1, 7, 0), nullptr);
        EXPECT_EQ(pool->getElementCount(Ele_Fence), 2);
    });
}

TEST(ElementFactory, RecordsMarksAndKindSpecificCreation) {
    onFreshThread([] {
        const auto pool = poolOfSize(9, 9);
        ASSERT_TRUE(pool->createElementAtColumnRow(1, 1, Ele_MagicStone, 1, Direction_Top));
        EXPECT_EQ(pool->getElementCount(Ele_MagicStone), 0);  // untracked

        // With option 1 set to 1 the nest brings its cat along: the cell then holds two items, and
        // each is recorded under its own kind.
        const auto nest = pool->createElementAtColumnRow(2, 2, Ele_CatNest, 1, 1);
        EXPECT_TRUE(std::dynamic_pointer_cast<ItemCatNest>(nest)->ExistCat);
        EXPECT_EQ(pool->getElementCount(Ele_CatNest), 1);
        EXPECT_EQ(pool->getElementCount(Ele_Cat), 1);
        EXPECT_EQ(pool->_items(2, 2)->getWholeItems().size(), 2u);
        // With option 0 only the nest appears, so the cat count stays at 1.
        pool->createElementAtColumnRow(3, 2, Ele_CatNest, 1, 0);
        EXPECT_EQ(pool->getElementCount(Ele_Cat), 1);

        // The requested level 3 is not used for this kind, which starts at level 1.
        EXPECT_EQ(pool->createElementAtColumnRow(4, 4, Ele_Marshmallow_Lump, 3)->ItemLevel(), 1);

        // A null result isn't always a refusal: a hole yields no item but still takes the cell out
        // of the match zone.
        EXPECT_EQ(pool->createElementAtColumnRow(0, 0, Ele_Hole, 0), nullptr);
        EXPECT_FALSE(pool->isExistTileMatchZone(0, 0));
        pool->createElementAtColumnRow(0, 1, Ele_RoadLine, 0, Direction_Right);
        EXPECT_EQ(pool->getMoveDirection(0, 1), MatchDefine::CoorDirection_Right);
        // A direction value of 9 is not recognised, and the tile ends up pointing down.
        pool->createElementAtColumnRow(0, 2, Ele_RoadLine, 0, 9);
        EXPECT_EQ(pool->getMoveDirection(0, 2), MatchDefine::CoorDirection_Bottom);
        pool->createElementAtColumnRow(5, 5, Ele_Empty, 0);
        EXPECT_TRUE(pool->isEmptyPiecesAtColumnRow(5, 5));
        // The list doesn't exist until the first position is added, so callers have to test the
        // pointer before using it.
        EXPECT_FALSE(pool->couldRandomCollectionCreatePosList);
        pool->createElementAtColumnRow(6, 6, Ele_CollectionCreatePos, 0);
        ASSERT_TRUE(pool->couldRandomCollectionCreatePosList);
        EXPECT_EQ(pool->couldRandomCollectionCreatePosList->size(), 1u);

        // The piece is placed before the fly because the fly attaches to the piece already in its
        // cell.
        const auto pieces = pool->createPiecesAtColumnRow(7, 7, PiecesType_A);
        const auto fly = std::dynamic_pointer_cast<ItemFly>(pool->createElementAtColumnRow(7, 7, Ele_Fly, 1));
        EXPECT_EQ(fly->AttachPieces, pieces);
        pool->createElementAtColumnRow(8, 8, Ele_Jam, 1);
        EXPECT_EQ(pool->ExistJamNum, 1);
    });
}

TEST(ElementFactory, PiecesAreFoundByIdAndRecordedByKind) {
    onFreshThread([] {
        const auto pool = poolOfSize(9, 9);
        const auto coloured = pool->createPiecesAtColumnRow(1, 1, PiecesType_C, PiecesEffect_Bomb);
        EXPECT_EQ(pool->getPiecesWithID(coloured->ObjUUID()), coloured);
        EXPECT_EQ(pool->getPiecesWithPos(1, 1), coloured);
        EXPECT_EQ(coloured->getEffectType(), PiecesEffect_Bomb);
        const auto liquorice = pool->createPiecesAtColumnRow(2, 1, PiecesType_Liquorice, PiecesEffect_None, 1);
        EXPECT_EQ(pool->getElementCount(Ele_Liquorice), 1);
        // Coloured pieces are found by id and by position but appear under no kind in the records,
        // unlike liquorice, which is counted.
        for (const auto& [kind, records] : pool->recordElementMap)
            for (const auto& record : records) EXPECT_NE(record, coloured) << "recorded under " << kind;

        // Deleting has to clear the kind record, the id lookup and the cell together. The local
        // pointer keeps the object alive, so its id can still be read afterwards.
        pool->deletePieces(liquorice);
        EXPECT_EQ(pool->getElementCount(Ele_Liquorice), 0);
        EXPECT_EQ(pool->getPiecesWithID(liquorice->ObjUUID()), nullptr);
        EXPECT_EQ(pool->getPiecesWithPos(2, 1), nullptr);
        EXPECT_EQ(pool->createPiecesAtColumnRow(9, 1, PiecesType_A), nullptr);
    });
}

TEST(ElementFactory, ColourDrawFollowsTheRowOfTheCurrentStep) {
    onFreshThread([] {
        const auto pool = poolOfSize(9, 9);
        // The first number of a row ties it to a step and the rest are weights from PiecesType_A
        // onwards. At step 12 the row led by 10 applies, and its only weight is on the third
        // colour, C. At step 3 the row led by 0 applies, with equal weights for all six.
        pool->colorProbabilityList = {{10, 0, 0, 5}, {0, 1, 1, 1, 1, 1, 1}};
        pool->MoveStep = 12;
        for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(pool->randomGetPiecesType(true), PiecesType_C);
        pool->MoveStep = 3;
        bool drewOther = false;
        // With six equal weights, 50 draws in a row of C are so unlikely that seeing another
        // colour is a dependable check.
        for (int32_t i = 0; i < 50; ++i) {
            const int32_t type = pool->randomGetPiecesType(true);
            EXPECT_GE(type, PiecesType_A);
            EXPECT_LE(type, PiecesType_F);
            drewOther = drewOther || type != PiecesType_C;
        }
        EXPECT_TRUE(drewOther);

        // Weights from a level file may add up past the range of a draw.
        pool->colorProbabilityList = {{0, 2147483647, 2147483647}};
        const int32_t huge = pool->randomGetPiecesType(true);
        EXPECT_TRUE(huge == PiecesType_A || huge == PiecesType_B) << huge;

        // Without control the enabled colours are drawn, one draw each.
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_B, true);
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_E, true);
        // Seeding twice with the same number lets the test repeat the draw by hand: 0 stands for
        // the first enabled colour, B, and 1 for the second, E.
        pool->setChessBoardSeed(5);
        const int32_t drawn = pool->randomGetPiecesType(false);
        pool->setChessBoardSeed(5);
        EXPECT_EQ(drawn, MatchDataPool::RandomInt(0, 1) == 0 ? PiecesType_B : PiecesType_E);

        const auto none = poolOfSize(9, 9);
        // With no colour enabled the answer is -1 and the generator isn't advanced, so the next
        // draw after the same seed still matches the earlier one.
        none->setChessBoardSeed(5);
        EXPECT_EQ(none->randomGetPiecesType(false), -1);
        EXPECT_EQ(MatchDataPool::RandomInt(0, 1) == 0 ? PiecesType_B : PiecesType_E, drawn);  // nothing drawn
    });
}

TEST(ElementFactory, WeightedLevelPick) {
    onFreshThread([] {
        MatchDataPool pool;
        pool.setChessBoardSeed(9);
        // Each pair is a level and its weight. When all weights are zero the first level wins, a
        // single entry wins outright, and an empty list gives -1.
        EXPECT_EQ(MatchDataPool::randomGetLevelWithConfig({{2, 0}, {3, 0}}), 2);
        EXPECT_EQ(MatchDataPool::randomGetLevelWithConfig({{5, 9}}), 5);
        EXPECT_EQ(MatchDataPool::randomGetLevelWithConfig({}), -1);
        // This takes the next random number after the three picks and compares it below with the
        // first number after the same seed; a pick that had drawn would shift the sequence.
        const int32_t next = MatchDataPool::Random();
        pool.setChessBoardSeed(9);
        EXPECT_EQ(MatchDataPool::Random(), next);  // none of the three drew

        // Only level 2 has a weight above zero, so levels 1 and 3 must never come up however often
        // the draw is repeated.
        for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(MatchDataPool::randomGetLevelWithConfig({{1, 0}, {2, 5}, {3, 0}}), 2);
    });
}

TEST(ElementFactory, GiftEntriesAndMatchZoneCounts) {
    onFreshThread([] {
        const auto pool = poolOfSize(9, 17);
        // The last number in each entry decides: 0 makes the element impossible in a gift, 3 makes
        // it possible.
        pool->giftRandomDataList = {{Ele_Ice, 1, 0}, {Ele_Snow, 1, 3}};
        EXPECT_FALSE(pool->getCreateElementPossibleInGiftPieces(Ele_Ice));
        EXPECT_TRUE(pool->getCreateElementPossibleInGiftPieces(Ele_Snow));

        pool->createElementAtColumnRow(2, 2, Ele_Ice, 1);
        pool->createElementAtColumnRow(2, 14, Ele_Ice, 1);
        MatchConfig::Cof_ColumnNum = 9;
        MatchConfig::Cof_RowNum = 9;
        // Nine rows centred on row 4 span 0 to 8, and centred on row 12 they span 8 to 16. The
        // ices lie on rows 2 and 14, so either focus shows exactly one of them.
        pool->focusPointWithOverSizeChessboard = {{4, 4}, {4, 12}};
        pool->changeFocusPoint(1);
        EXPECT_EQ(pool->getElementCountInMatchZone(Ele_Ice), 1);
        EXPECT_EQ(pool->getElementCountInMatchZone(Ele_MagicStone), 0);
        MatchConfig::Cof_RowNum = 17;
        EXPECT_EQ(pool->getElementCountInMatchZone(Ele_Ice), 2);  // the board is one view window
    });
}
