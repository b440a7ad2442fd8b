/*
 * Draws the static floor of the board as sprites under one root object. DrawTile walks the grid
 * plus a ring of one cell around it and asks the director which cells are playable; CornerIndex
 * turns the four cells around a corner into the number of an outline sprite. The stored root marks
 * the floor as drawn until gameExit destroys it.
 */
#include "battle/view/board/TileManager.h"

#include <fmt/format.h>

#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

using namespace MatchThree;

namespace {

bool hasTile(const GameDirector& director, int32_t column, int32_t row) { return director.tilesExistAtColumnRow(column, row); }

platform::GameObject* floorSprite(platform::GameObject* root, const std::string& name, platform::Vector3 position,
                                  const std::string& sprite, BattleOrderInLayer order) {
    platform::GameObject* object = platform::GameObject::Create(name, root);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    object->AddComponent<platform::SpriteRenderer>();
    BattleUtils::SetSprite(object, sprite);
    BattleUtils::SetSpriteSortingOrder(object, order);
    return object;
}

// A copy of the scene's back mask: its sprite renderer's look, without its children.
platform::GameObject* maskCopy(const platform::GameObject* mask, platform::GameObject* root, const std::string& name) {
    // Colour and shared material come from the scene's mask, while sprite, scale and order are
    // left to the caller. Without a source mask the renderer keeps its defaults.
    platform::GameObject* object = platform::GameObject::Create(name, root);
    auto* renderer = object->AddComponent<platform::SpriteRenderer>();
    if (const auto* source = mask ? mask->GetComponent<platform::SpriteRenderer>() : nullptr) {
        renderer->SetColor(source->color());
        renderer->SetSharedMaterial(source->sharedMaterial());
    }
    return object;
}

}  // namespace

// Needs a running director, which DrawTile has checked before it calls this.
int32_t TileManager::CornerIndex(int32_t column, int32_t row) {
    const GameDirector& director = *GameDirector::getInstance();
    // Each neighbour adds its own bit, so every combination has a distinct number. A lone tile at
    // (0,0) gives 2 at (0,0), 1 at (1,0), 8 at (0,1) and 4 at (1,1), one sprite for each of its
    // corners; a corner inside the board gives 15.
    return (hasTile(director, column - 1, row) ? 1 : 0) + (hasTile(director, column, row) ? 2 : 0) +
           (hasTile(director, column - 1, row - 1) ? 4 : 0) + (hasTile(director, column, row - 1) ? 8 : 0);
}

void TileManager::DrawTile() {
    if (mRootObject_Tile) return;
    GameScene* scene = GameScene::Current();
    BattleManager* battle = BattleManager::getInstance();
    const GameDirector* director = GameDirector::getInstanceIfExists();
    // Returning before the root is stored lets a later call try again.
    if (!scene || !battle || !director) return;
    platform::GameObject* root = platform::GameObject::Create("TileRoot", scene->gameObject());
    // The root carries the world position; everything below it is placed in local coordinates.
    root->transform().SetPosition(battle->FloorRootPosition());
    mRootObject_Tile = platform::ObjectRef<platform::GameObject>(root);

    const float halfWidth = MatchConfig::Cof_TileWidth / 2, halfHeight = MatchConfig::Cof_TileHeight / 2;
    const platform::GameObject* backMask = battle->MaskSprite_Back.Get();
    // Both bounds go one cell past the board. The corner sprite belongs to a cell's lower-left
    // corner, so the right and top outline is drawn by the cells at the total counts; with 9
    // columns, c runs from -1 to 9.
    for (int32_t r = -1; r <= MatchDataPool::TotalNumRows; ++r) {
        for (int32_t c = -1; c <= MatchDataPool::TotalNumColumns; ++c) {
            const MatchVec2 point = director->pointForColumnRow(c, r);
            const platform::Vector3 centre{point.x, point.y, 0.0f};
            // Tested for unplayable cells too, since an outline corner can lie on a cell without a
            // tile. The half-tile shift moves the sprite from the cell centre to that corner.
            if (const int32_t bits = CornerIndex(c, r); bits != 0)
                floorSprite(root, fmt::format("Tile_{0}*{1}", r, c), {point.x - halfWidth, point.y - halfHeight, 1.0f},
                            fmt::format("board_new_tile_{0}", bits), BattleOrderInLayer::Tile);
            if (hasTile(*director, c, r)) {
                // An even sum alternates like a chessboard: (0,0) is dark, (1,0) is not, (1,1) is
                // dark again.
                if ((c + r) % 2 == 0)
                    floorSprite(root, fmt::format("AddTile_{0}*{1}", r, c), centre, "board_new_tile_16", BattleOrderInLayer::Tile_Dark);
                floorSprite(root, fmt::format("Figure_{0}*{1}", r, c), centre, "board_new_tile_17", BattleOrderInLayer::Tile_Figure);
                // Playable cells stay uncovered; only the others reach the mask below.
                continue;
            }
            platform::GameObject* mask = maskCopy(backMask, root, fmt::format("TileMask_{0}*{1}", r, c));
            mask->transform().SetLocalPosition(centre);
            mask->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            BattleUtils::SetSprite(mask, "board_new_tile_16");
            BattleUtils::SetSpriteSortingOrder(mask, BattleOrderInLayer::MaskBack);
        }
    }
}

void TileManager::gameExit() {
    // The floor sprites are all children of the root, so they go with it.
    if (platform::GameObject* root = mRootObject_Tile.Get()) platform::Object::Destroy(root);
    // Clears the mark that DrawTile tests, so a floor can be drawn again.
    mRootObject_Tile.Reset();
    BattleController::gameExit();
}
