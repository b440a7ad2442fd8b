/*
 * Keeps the views of cup holders and of their group floors in step with the engine. DrawTile
 * copies the engine's groups into CupHolders and builds the tiles in CupHolderTiles; until it has
 * run, a hit finds no group to shake and a broken group finds nothing to remove. A hit goes
 * through clear to the component's new look and then to the shake, while the broken message goes
 * to ClearGroup. Holders and floor tiles are the same kind of pooled object, told apart only by
 * how they are set up after spawning.
 */
#include "battle/elements/honey/CupHolderControl.h"

#include <fmt/format.h>

#include "battle/elements/honey/CupHolder.h"
#include "battle/elements/honey/FloorPieces.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

using namespace MatchThree;

namespace {

// Null in gives null out, so callers can pass a failed spawn or lookup straight in and test only
// the result. An object without the component is given one on first use.
ElementItem::CupHolder* componentOf(platform::GameObject* object) {
    if (!object) return nullptr;
    auto* holder = object->GetComponent<ElementItem::CupHolder>();
    return holder ? holder : object->AddComponent<ElementItem::CupHolder>();
}

platform::GameObject* spawnHolderObject() {
    return BattlePoolManager::getInstance().spwanFrame(static_cast<int32_t>(FrameType::cupholder));
}

// A floor picture of the template copied onto the tile object as its child "Tile".
platform::GameObject* copyPicture(platform::GameObject& picture, platform::GameObject* tile) {
    // A picture never shown has not looked its sprite up yet: showing it once does.
    if (!picture.activeSelf()) {
        picture.SetActive(true);
        picture.SetActive(false);
    }
    // The copy is a separate child, so the template's own picture stays hidden and unchanged for
    // the next time the object is used.
    platform::GameObject* copy = platform::GameObject::Create("Tile", tile);
    copy->transform().SetLocalPosition(picture.transform().localPosition());
    copy->transform().SetLocalScale(picture.transform().localScale());
    auto* renderer = copy->AddComponent<platform::SpriteRenderer>();
    if (const auto* source = picture.GetComponent<platform::SpriteRenderer>()) renderer->SetSprite(source->sprite());
    copy->SetActive(true);
    return copy;
}

}  // namespace

// DrawTile keeps one root for all its calls, so the root is destroyed here, before the base class
// ends the battle.
void ElementCupHolderControl::gameExit() {
    platform::Object::Destroy(mRootObject_Tile.Get());
    BattleController::gameExit();
}

// A null item takes nothing from the pool. The object comes back without a parent or position,
// which are left to the caller.
platform::GameObject* ElementCupHolderControl::create(const std::shared_ptr<ItemBase>& item) {
    platform::GameObject* object = item ? spawnHolderObject() : nullptr;
    ElementItem::CupHolder* holder = componentOf(object);
    if (!holder) return nullptr;
    holder->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::CupHolder));
    // The callback holds a plain pointer to this control, so it must not be called after the
    // control is gone; the component's Reset drops it.
    holder->SetupItem(object, item, [this](ElementItem::CupHolder* component, const std::shared_ptr<ItemBase>& cleared) {
        OnItemClear(component, cleared);
    });
    return object;
}

ElementCupHolderControl::ElementCupHolderControl() {
    onHit<&ElementCupHolderControl::hit>(ItemType_CupHolder);
    on<&ElementCupHolderControl::broken>(Msg_CupHolderBroken);
}

void ElementCupHolderControl::clear(const ItemBase& item) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* object = battle ? battle->getElementObject(item.ObjUUID()) : nullptr;
    if (!object) return;
    // The new look comes first: a holder that has just lost its cup is then inactive at ObjLevel1
    // and is passed over by the shake below. The item may be null because the component uses only
    // the level.
    OnItemMatch(object, nullptr, item.ItemLevel());
    const int32_t group = GetGroupID(item);
    if (group == 0) return;
    const auto found = CupHolders.find(group);
    // A holder that no longer has an object gives a null component and is skipped, while the rest
    // of the group still shakes.
    for (const auto& holder : found->second)
        if (auto* component = holder ? componentOf(battle->getElementObject(holder->ObjUUID())) : nullptr) component->PlayShakeAnim();
}

void ElementCupHolderControl::OnItemMatch(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    if (auto* component = componentOf(object)) component->OnItemMatch(item, curLevel);
}

void ElementCupHolderControl::OnItemClear(ElementItem::CupHolder* component, const std::shared_ptr<ItemBase>& item) {
    if (component) BattlePoolManager::getInstance().despawnObject(component->gameObject());
    if (BattleManager* battle = BattleManager::getInstance(); battle && item) battle->removeElementObject(item->ObjUUID());
}

// The match is by cell and not by identity, so the item passed in need not be the very object the
// group lists. Every group is walked until a cell fits.
int32_t ElementCupHolderControl::GetGroupID(const ItemBase& item) const {
    for (const auto& [id, holders] : CupHolders)
        for (const auto& holder : holders)
            if (holder && holder->Column == item.Column && holder->Row == item.Row) return holder->GroupID;
    return 0;
}

// The floor and the holders are handled one after the other and do not depend on each other: a
// group without tiles still loses its holders, and the floor goes even when there is no battle.
void ElementCupHolderControl::ClearGroup(int32_t groupID) {
    BattleManager* battle = BattleManager::getInstance();
    if (const auto tiles = CupHolderTiles.find(groupID); tiles != CupHolderTiles.end()) {
        for (const auto& ref : tiles->second) {
            // A tile destroyed meanwhile reads as null here and is skipped with its effect.
            platform::GameObject* tile = ref.Get();
            ElementItem::CupHolder* component = componentOf(tile);
            if (!component) continue;
            // The picture goes first, so the tile object stays on only to carry its effect.
            if (platform::GameObject* picture = tile->FindChild("Tile")) platform::Object::Destroy(picture);
            component->PlayTileEffect();
            // The tile goes after its effect, unless the pool has taken it back meanwhile.
            BattleManager::DelayedCall(kTileEffectTime, [spawn = SpawnedRef(tile)] { spawn.Release(); }, tile);
        }
        // Each delayed call holds its own reference to its tile, so the list can go before the
        // tiles do.
        CupHolderTiles.erase(tiles);
    }
    const auto holders = CupHolders.find(groupID);
    if (holders == CupHolders.end() || !battle) return;
    for (const auto& holder : holders->second) {
        if (!holder) continue;
        // The object is looked up before its entry is removed, since the entry is what leads from
        // the id to the object.
        if (platform::GameObject* object = battle->getElementObject(holder->ObjUUID())) BattlePoolManager::getInstance().despawnObject(object);
        battle->removeElementObject(holder->ObjUUID());
    }
}

// Tiles destroyed since drawing are left out, so the result can be shorter than the stored list.
std::vector<platform::GameObject*> ElementCupHolderControl::GroupTiles(int32_t groupID) const {
    std::vector<platform::GameObject*> tiles;
    if (const auto found = CupHolderTiles.find(groupID); found != CupHolderTiles.end())
        for (const auto& ref : found->second)
            if (platform::GameObject* tile = ref.Get()) tiles.push_back(tile);
    return tiles;
}

// This asks the director's current board, unlike GetGroupID, which reads the copy taken by
// DrawTile. Without a director no cell counts.
bool ElementCupHolderControl::isHaveCupHolder(int32_t column, int32_t row) const {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    return director && director->isExistFixedElement(Ele_CupHolder, column, row, 1);
}

bool ElementCupHolderControl::isSameGroup(int32_t column, int32_t row, const Holders& holders) {
    for (const auto& holder : holders)
        if (holder && holder->Column == column && holder->Row == row) return true;
    return false;
}

bool ElementCupHolderControl::HasStoredInGroup(const std::unordered_map<int32_t, platform::GameObject*>& placed, int32_t column, int32_t row) {
    return placed.count(FloorPieces::EncodeColumnRow(column, row)) != 0;
}

// A cell counts when the board has a cup holder there and this group owns it; the second test
// keeps a touching group from joining the floor. A lone holder at (3, 5), away from the board's
// edges, gives 2 at corner (3, 5), 1 at (4, 5), 8 at (3, 6) and 4 at (4, 6).
int32_t ElementCupHolderControl::getCupHolderDrawID(int32_t column, int32_t row, const Holders& holders) const {
    return FloorPieces::PieceAt(column, row, MatchDataPool::TotalNumColumns, MatchDataPool::TotalNumRows,
                                [this, &holders](int32_t c, int32_t r) { return isHaveCupHolder(c, r) && isSameGroup(c, r, holders); });
}

platform::GameObject* ElementCupHolderControl::SpawnTile(int32_t column, int32_t row, const Holders& holders) {
    const int32_t piece = getCupHolderDrawID(column, row, holders);
    // Piece 0 means no cell around the corner counts; returning here leaves the pool untouched.
    if (piece < 1 || piece > 15) return nullptr;
    platform::GameObject* tile = spawnHolderObject();
    ElementItem::CupHolder* component = componentOf(tile);
    if (!component) return nullptr;
    // Reset hides both holder looks, so that only the copied picture will show on this object.
    component->Reset();
    tile->SetParent(mRootObject_Tile.Get(), false);
    // The row comes first in the name: corner (3, 5) becomes "CupHolderTile_5*3".
    tile->SetName(fmt::format("CupHolderTile_{0}*{1}", row, column));
    tile->transform().SetLocalPosition(FloorPieces::TilePosition(column, row));
    tile->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Without a picture the bare tile is still returned, so it is listed with its group and can
    // play the tile effect.
    if (platform::GameObject* picture = component->TilePicture(piece)) {
        platform::GameObject* copy = copyPicture(*picture, tile);
        // 4, 8 and 12 are the pieces with floor only below the corner, in cells (c - 1, r - 1),
        // (c, r - 1) or both. This top edge takes the honey floor's order instead of the group
        // floor's.
        const bool lower = piece == 4 || piece == 8 || piece == 12;
        BattleUtils::SetSpriteSortingOrderNumber(copy, lower ? static_cast<int32_t>(BattleOrderInLayer::Honey_Tile)
                                                             : static_cast<int32_t>(BattleOrderInLayer::CupHolder_Tile));
    }
    return tile;
}

void ElementCupHolderControl::DrawTile() {
    if (!mRootObject_Tile) {
        GameScene* scene = GameScene::Current();
        platform::GameObject* root = platform::GameObject::Create("CupHolderTileRoot");
        if (const BattleManager* battle = BattleManager::getInstance()) root->transform().SetPosition(battle->FloorRootPosition());
        // The world position is set before parenting, and the true keeps it, so the scene's own
        // transform does not shift the floor.
        if (scene) root->SetParent(scene->gameObject(), true);
        mRootObject_Tile = platform::ObjectRef<platform::GameObject>(root);
    }
    CupHolderTiles.clear();
    const GameDirector* director = GameDirector::getInstanceIfExists();
    const auto* groups = director ? director->getAllCupHolders() : nullptr;
    // With no director or no groups the map becomes empty, so GetGroupID answers 0 and hits shake
    // nothing.
    CupHolders = groups ? *groups : OrderedMap<int32_t, Holders>();
    for (const auto& [id, holders] : CupHolders) {
        std::vector<platform::ObjectRef<platform::GameObject>> tiles;
        // Neighbours in a group share corners, and this map keeps each from being drawn twice:
        // holders at (2, 2) and (3, 2) share (3, 2) and (3, 3), which makes 6 tiles and not 8. It
        // starts empty for each group.
        std::unordered_map<int32_t, platform::GameObject*> placed;
        for (const auto& holder : holders) {
            if (!holder) continue;
            const int32_t c = holder->Column, r = holder->Row;
            const std::pair<int32_t, int32_t> corners[] = {{c, r}, {c, r + 1}, {c + 1, r}, {c + 1, r + 1}};
            for (const auto& [column, row] : corners) {
                if (HasStoredInGroup(placed, column, row)) continue;
                if (platform::GameObject* tile = SpawnTile(column, row, holders)) {
                    tiles.emplace_back(tile);
                    placed[FloorPieces::EncodeColumnRow(column, row)] = tile;
                }
            }
        }
        CupHolderTiles[id] = std::move(tiles);
    }
}
