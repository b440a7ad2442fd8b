/*
 * Checks how a battle draws its board, on a 5 x 5 level with a hole in the middle: the floor and
 * its masks, the pieces, the highlight cells and the clipping of pieces in motion. The tests enter
 * the level through the fixture and then inspect the game objects the view has made, several of
 * them against the engine's own state. Floor parts are found by name with the row before the
 * column, while engine calls take the column first. The managers are process-wide instances, so
 * what one battle leaves in them can reach the next. Only the clipping test starts the battle and
 * steps frames; the others look at what entering has already drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/elements/ElementProperty.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/ViewControllers.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteMask.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;

// A 5 x 5 board with spawners on its top row and a hole at (2, 2).
constexpr const char* kHoleLevel = R"({
  "eVersion": 3, "column": 5, "row": 5, "colorEnable": [1, 1, 1, 1, 1, 0, 0],
  "element": [
    [[], [], [], [], []],
    [[], [], [], [], []],
    [[], [], [2, 0], [], []],
    [[], [], [], [], []],
    [[1, 1], [1, 1], [1, 1], [1, 1], [1, 1]]
  ],
  "mission": [1, 10], "missionLimit": [0, 20, 100, 200, 300]
})";

class BoardViewTest : public battletest::BattleFixture {
protected:
    // The level text is injected before readyBattle, and the same id, 901, runs through all three
    // calls so that they mean the same level. The floor and pieces exist once intoBattle returns,
    // without StartBattle or a frame step. centreX moves the board's centre along x.
    std::shared_ptr<BattleManager> EnterHoleLevel(int32_t centreX = 0) {
        BattleManager::InjectDebugLevelInfo(0, 901, kHoleLevel);
        auto battle = NewBattle();
        battle->readyBattle(901, 0, 1);
        battle->intoBattle(901, 0, centreX, 0, 5);
        return battle;
    }
    // Gives null both when no floor root exists and when the root has no such child, so a test for
    // absence should be paired with one for a part that is present.
    static platform::GameObject* FloorPart(const std::string& name) {
        platform::GameObject* root = TileManager::getInstance()->TileRoot();
        return root ? root->FindChild(name) : nullptr;
    }
    // A null object, a missing renderer and a renderer without a sprite all give an empty name, so
    // a comparison fails with a message instead of crashing.
    static std::string SpriteOf(const platform::GameObject* object) {
        const auto* renderer = object ? object->GetComponent<platform::SpriteRenderer>() : nullptr;
        return renderer && renderer->sprite() ? renderer->sprite()->name() : std::string();
    }
};

TEST_F(BoardViewTest, TheCornerIndexOutlinesTheBoardAndItsHole) {
    auto battle = EnterHoleLevel();
    struct Corner {
        int32_t column, row, bits;
    };
    // Each corner sits at the lower-left of cell (column, row): 1 (c-1, r), 2 (c, r), 4 (c-1, r-1), 8 (c, r-1).
    const Corner corners[] = {
        {0, 0, 2},   {-1, -1, 0}, {5, 0, 1},  {0, 5, 8},  {5, 5, 4},  // the outer corners and one past them
        {1, 1, 15}, {2, 2, 13},  {3, 2, 14}, {2, 3, 7},  {3, 3, 11},  // inside, and the four around the hole
        {2, 0, 3},  {0, 2, 10},                                      // the outer edges
    };
    // Each bit stands for one present cell around the corner. The four corners of the hole each
    // lose one bit from 15: at (2, 2) the hole is the cell (c, r), so 15 - 2 = 13; at (3, 3) it is
    // (c-1, r-1), so 15 - 4 = 11. At (2, 0) the lower two cells are off the board, leaving 1 + 2 =
    // 3.
    for (const Corner& corner : corners) {
        EXPECT_EQ(TileManager::CornerIndex(corner.column, corner.row), corner.bits) << corner.column << "," << corner.row;
        platform::GameObject* tile = FloorPart("Tile_" + std::to_string(corner.row) + "*" + std::to_string(corner.column));
        // A corner that touches no cell must have no tile object at all, not one with a blank
        // sprite.
        if (corner.bits == 0) {
            EXPECT_EQ(tile, nullptr);
            continue;
        }
        ASSERT_NE(tile, nullptr) << corner.column << "," << corner.row;
        EXPECT_EQ(SpriteOf(tile), "board_new_tile_" + std::to_string(corner.bits));
        // pointForColumnRow gives a cell's centre, so its lower-left corner is half a tile less on
        // both axes. Corners such as (5, 5) ask for a cell one past the board, which must continue
        // the same grid.
        const MatchVec2 cell = GameDirector::getInstance()->pointForColumnRow(corner.column, corner.row);
        EXPECT_NEAR(tile->transform().localPosition().x, cell.x - MatchConfig::Cof_TileWidth / 2, 1e-4f);
        EXPECT_NEAR(tile->transform().localPosition().y, cell.y - MatchConfig::Cof_TileHeight / 2, 1e-4f);
    }
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(BoardViewTest, TheFloorHasACheckerAFigureOnEveryTileAndMasksElsewhereAndIsDrawnOnce) {
    auto battle = EnterHoleLevel();
    EXPECT_NE(FloorPart("AddTile_0*0"), nullptr);  // dark where column + row is even
    EXPECT_EQ(FloorPart("AddTile_0*1"), nullptr);
    EXPECT_NE(FloorPart("Figure_0*1"), nullptr);
    EXPECT_EQ(FloorPart("Figure_2*2"), nullptr);  // the hole: a mask and no figure
    EXPECT_EQ(FloorPart("AddTile_2*2"), nullptr);
    platform::GameObject* hole = FloorPart("TileMask_2*2");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::MaskBack));
    EXPECT_NE(FloorPart("TileMask_-1*-1"), nullptr);  // the ring around the board
    EXPECT_NE(FloorPart("TileMask_5*5"), nullptr);
    EXPECT_EQ(FloorPart("TileMask_0*0"), nullptr);

    // A second DrawTile on a floor already drawn must add no children to the root.
    const std::size_t parts = TileManager::getInstance()->TileRoot()->childCount();
    TileManager::getInstance()->DrawTile();
    EXPECT_EQ(TileManager::getInstance()->TileRoot()->childCount(), parts);
}

TEST_F(BoardViewTest, EveryPieceOfTheInitialBoardIsDrawnAtItsCellAndMapped) {
    auto battle = EnterHoleLevel();
    GameDirector* director = GameDirector::getInstance();
    int32_t pieces = 0;
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c) {
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
            const auto piece = director->piecesAtColumnRow(c, r);
            if (!piece) continue;
            ++pieces;
            // The engine's piece and its view object are linked by ObjUUID: the battle looks the
            // object up by it, and the object's ElementProperty must carry the same id back.
            platform::GameObject* object = battle->getElementObject(piece->ObjUUID());
            ASSERT_NE(object, nullptr) << c << "," << r;
            EXPECT_EQ(object->name(), "Pieces");
            EXPECT_EQ(object->parent(), battle->ElementRootObject.Get());
            const MatchVec2 cell = director->pointForColumnRow(c, r);
            EXPECT_NEAR(object->transform().localPosition().x, cell.x, 1e-4f);
            EXPECT_NEAR(object->transform().localPosition().y, cell.y, 1e-4f);
            const auto* property = object->GetComponent<ElementProperty>();
            ASSERT_NE(property, nullptr);
            EXPECT_EQ(property->ObjUUID, piece->ObjUUID());
            EXPECT_EQ(property->PiecesType, piece->PiecesType);
            // The expected sprite is worked out from the piece itself, so the check holds
            // whichever colours the board was filled with.
            EXPECT_EQ(SpriteOf(object), BattleCommon::GetPiecesSpriteName(piece->PiecesType, piece->getEffectType(), piece->ItemLevel()));
            EXPECT_EQ(object->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Pieces));
            EXPECT_NE(ChessWhiteBoardManager::getInstance()->WhiteAt(c, r), nullptr);
        }
    }
    // Guards the loop above, which skips empty cells and would pass on a board with no pieces.
    EXPECT_EQ(pieces, 24);  // 25 cells less the hole
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// The highlight cells normally go at game over; a battle left without one must not leave its
// cells to the next battle, which then drew none and logged a second cell for each.
TEST_F(BoardViewTest, ABattleLeftWithoutItsGameOverLeavesNoHighlightCellsToTheNext) {
    auto first = EnterHoleLevel();
    first->gameExit();
    // This drops only the test's own reference. The fixture still holds the first battle until
    // NewBattle assigns the second, so the first is destroyed no earlier than after the second is
    // constructed.
    first.reset();
    auto second = EnterHoleLevel();
    EXPECT_NE(ChessWhiteBoardManager::getInstance()->WhiteAt(0, 0), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A board whose centre lies off x = 0: the floor's figures lie under their pieces, not offset by
// the centre a second time.
TEST_F(BoardViewTest, TheFloorLiesUnderThePiecesOfABoardCentredOffTheMiddle) {
    auto battle = EnterHoleLevel(2);
    const auto piece = GameDirector::getInstance()->piecesAtColumnRow(1, 3);
    ASSERT_TRUE(piece);
    const platform::GameObject* object = battle->getElementObject(piece->ObjUUID());
    const platform::GameObject* figure = FloorPart("Figure_3*1");
    ASSERT_TRUE(object && figure);
    // World positions are compared because they include the offsets of the parents. A centre of 2
    // applied twice to the floor would put the figure 2 units to the right of its piece.
    EXPECT_NEAR(figure->transform().position().x, object->transform().position().x, 1e-4f);
    EXPECT_NEAR(figure->transform().position().y, object->transform().position().y, 1e-4f);
}

// The board's cells are a clip rectangle of the renderer: a piece moving in between the board's
// masks shows only inside it; at rest it is drawn whole again.
TEST_F(BoardViewTest, PiecesMovingBetweenTheMasksAreClippedToTheBoardsCells) {
    auto battle = EnterHoleLevel(2);
    const auto* clip = battle->ElementRootObject->GetComponent<platform::SpriteMask>();
    ASSERT_NE(clip, nullptr);
    const float width = 5 * MatchConfig::Cof_TileWidth, height = 5 * MatchConfig::Cof_TileHeight;
    const platform::Rect area = clip->area();
    // The rectangle starts at its lower-left corner, half the board's size from the centre at (2,
    // 0). It spans all five columns and rows, the hole included.
    EXPECT_NEAR(area.x, 2.0f - width / 2, 1e-4f);
    EXPECT_NEAR(area.y, -height / 2, 1e-4f);
    EXPECT_NEAR(area.width, width, 1e-4f);
    EXPECT_NEAR(area.height, height, 1e-4f);

    battle->StartBattle();
    const auto clipped = [](const platform::GameObject* object) {
        return object->GetComponent<platform::SpriteRenderer>()->maskInteraction() == platform::SpriteMaskInteraction::VisibleInsideMask;
    };
    GameDirector* director = GameDirector::getInstance();
    bool sawAMovingPieceClipped = false;
    // 300 steps of 1/60 s are five simulated seconds. A move is made only when the engine waits
    // for a swap and allows one, so the frames between show pieces in motion.
    for (int frame = 0; frame < 300; ++frame) {
        if (battle->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
        Step();
        for (const uint64_t id : battle->elementObjectIds()) {
            const auto piece = director->getPiecesWithID(id);
            const platform::GameObject* object = battle->getElementObject(id);
            // Ids that belong to no piece, or whose object or renderer is missing, are passed
            // over.
            if (!piece || !object || !object->GetComponent<platform::SpriteRenderer>()) continue;
            const int32_t order = object->GetComponent<platform::SpriteRenderer>()->sortingOrder();
            // The sorting order tells the two states apart: MaskPieces while a piece moves between
            // the masks, Pieces at rest. Clipping must switch with it; pieces at other orders are
            // not checked.
            if (order == static_cast<int32_t>(BattleOrderInLayer::MaskPieces)) {
                EXPECT_TRUE(clipped(object));
                sawAMovingPieceClipped = true;
            } else if (order == static_cast<int32_t>(BattleOrderInLayer::Pieces)) {
                EXPECT_FALSE(clipped(object));
            }
        }
    }
    // Without this the test would pass even if no piece had ever moved between the masks.
    EXPECT_TRUE(sawAMovingPieceClipped);
}

}  // namespace
