/*
 * Gives honey, bears and jam a pooled sprite object whose art follows the item's level, and
 * updates it when the engine reports a change. Honey, bears, jam and honey floor tiles share one
 * kind of pooled object, so name, sprite and order are set after each spawn. Honey alone keeps
 * state here: DrawTile fills tileDic with one tile per corner, and clear has the corners around a
 * removed cell worked out again from the director's board. A bear's removal normally ends in a
 * flight callback, well after clear has returned.
 */
#include "battle/elements/honey/HoneyControls.h"

#include <fmt/format.h>

#include <string>

#include "app/resources/SpriteMgr.h"
#include "battle/view/flight/MissionFlight.h"
#include "battle/elements/honey/FloorPieces.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/LuaBattleActions.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemJam.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace {

// The battle type in which a freed bear leaves at once, without the flight or the mission report
// made on landing.
constexpr int32_t kNightmareBattle = 2;

// Name, the level's sprite (kept when there is no such art) and order of a sprite element.
void dress(platform::GameObject* object, const std::string& name, const std::string& sprite, BattleOrderInLayer order) {
    if (!object) return;
    object->SetName(name);
    if (SpriteMgr::Instance().GetSpriteAtlasName(sprite)) BattleUtils::SetSprite(object, sprite);
    BattleUtils::SetSpriteSortingOrder(object, order);
}

// DrawTile and onHoneyDrawChange both build the name here, so a re-picked tile uses the same set
// of pictures: piece 3 gives "fengmi_floor_3".
std::string floorSprite(int32_t piece) { return "fengmi_floor_" + std::to_string(piece); }

}  // namespace

// ---- honey ---------------------------------------------------------------------------------

ElementHoneyControl::ElementHoneyControl() : SpriteElementControl({{ItemType_Honey, "Honey", "element_fengmi", BattleOrderInLayer::Honey_1}}) {}

void ElementHoneyControl::gameExit() {
    // The floor's root belongs to this battle's controller.
    platform::Object::Destroy(mRootObject_Tile.Get());
    ElementViewControl::gameExit();
}

// The object is returned without parent or position, which are left to the caller.
platform::GameObject* ElementHoneyControl::create(const std::shared_ptr<ItemBase>& item) {
    platform::GameObject* object = item ? BattlePoolManager::getInstance().spawnSpriteElement() : nullptr;
    if (object) viewObject(object, item->ItemLevel());
    return object;
}

// Level 1 has an order of its own, so honey that drops from 2 to 1 changes layer as well as
// sprite.
void ElementHoneyControl::viewObject(platform::GameObject* object, int32_t level) {
    dress(object, "Honey", "element_fengmi" + std::to_string(level), level == 1 ? BattleOrderInLayer::Honey_1 : BattleOrderInLayer::Honey_2_5);
}

// The answer follows the director's board at the time of the call, so the same corner can give
// another piece after honey has gone.
bool ElementHoneyControl::isHaveHoney(int32_t column, int32_t row) const {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    return director && director->isExistFixedElement(Ele_Honey, column, row, 1);
}

// With honey on (0, 0) and (1, 0) only, corner (1, 0) gives 1 + 2 = 3 and corner (1, 1) gives 4 +
// 8 = 12.
int32_t ElementHoneyControl::getHoneyDrawID(int32_t column, int32_t row) const {
    return FloorPieces::PieceAt(column, row, MatchDataPool::TotalNumColumns, MatchDataPool::TotalNumRows,
                                [this](int32_t c, int32_t r) { return isHaveHoney(c, r); });
}

// A corner whose tile object has been destroyed reads as null too, although its entry is still
// counted by TileCount.
platform::GameObject* ElementHoneyControl::TileAt(int32_t column, int32_t row) const {
    const auto found = tileDic.find(FloorPieces::EncodeColumnRow(column, row));
    return found == tileDic.end() ? nullptr : found->second.Get();
}

void ElementHoneyControl::DrawTile() {
    BattleManager* battle = BattleManager::getInstance();
    if (!mRootObject_Tile) {
        GameScene* scene = GameScene::Current();
        platform::GameObject* root = platform::GameObject::Create("HoneyTileRoot", scene ? scene->gameObject() : nullptr);
        // The root already has its parent here, so the position is set in world space to put it on
        // the floor's place whatever the scene's transform.
        if (battle) root->transform().SetPosition(battle->FloorRootPosition());
        mRootObject_Tile = platform::ObjectRef<platform::GameObject>(root);
    }
    tileDic.clear();
    // Both loops run one past the last cell because corners outnumber cells by one each way: a
    // board of 9 by 9 has 10 by 10 corners.
    for (int32_t row = 0; row <= MatchDataPool::TotalNumRows; ++row)
        for (int32_t column = 0; column <= MatchDataPool::TotalNumColumns; ++column) {
            const int32_t piece = getHoneyDrawID(column, row);
            if (piece < 1 || piece > 15) continue;
            platform::GameObject* tile = BattlePoolManager::getInstance().spawnSpriteElement();
            // An empty pool ends the drawing; the tiles made so far stay registered and are still
            // updated.
            if (!tile) return;
            tileDic[FloorPieces::EncodeColumnRow(column, row)] = platform::ObjectRef<platform::GameObject>(tile);
            tile->SetParent(mRootObject_Tile.Get(), false);
            tile->transform().SetLocalPosition(FloorPieces::TilePosition(column, row));
            tile->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            dress(tile, fmt::format("HoneyTile_{0}*{1}", row, column), floorSprite(piece), BattleOrderInLayer::Honey_Tile);
        }
}

void ElementHoneyControl::onHoneyDrawChange(int32_t column, int32_t row) {
    const auto found = tileDic.find(FloorPieces::EncodeColumnRow(column, row));
    // Corners without a tile are left alone, so clear can pass all four corners of a cell without
    // checking them.
    if (found == tileDic.end()) return;
    platform::GameObject* tile = found->second.Get();
    // A corner at 3 that loses the honey in cell (c - 1, r) becomes 2 and only changes its
    // picture; at 0 the tile goes back to the pool.
    const int32_t piece = getHoneyDrawID(column, row);
    if (piece > 0) {
        if (SpriteMgr::Instance().GetSpriteAtlasName(floorSprite(piece))) BattleUtils::SetSprite(tile, floorSprite(piece));
        BattleUtils::SetSpriteSortingOrder(tile, BattleOrderInLayer::Honey_Tile);
        return;
    }
    // The tile pointer was read above because the iterator is no longer valid once the entry is
    // erased.
    tileDic.erase(found);
    BattlePoolManager::getInstance().despawnObject(tile);
}

void ElementHoneyControl::clear(const ItemBase& item) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* object = battle ? battle->getElementObject(item.ObjUUID()) : nullptr;
    if (!object) return;
    const int32_t level = item.ItemLevel();
    // The position is read while the object is still in place; at level 0 it is back in the pool
    // before the particles play.
    const platform::Vector3 at = object->transform().localPosition();
    if (level <= 0) {
        BattlePoolManager::getInstance().despawnObject(object);
        battle->removeElementObject(object);
        const int32_t c = item.Column, r = item.Row;
        // The four corners of the cell are worked out again from the director's board, so the item
        // must already be off that board for the floor to shrink. A lone honey at (3, 5) gives 0
        // at (3, 5), (4, 5), (3, 6) and (4, 6), and all four tiles go.
        onHoneyDrawChange(c, r);
        onHoneyDrawChange(c + 1, r);
        onHoneyDrawChange(c, r + 1);
        onHoneyDrawChange(c + 1, r + 1);
    } else {
        viewObject(object, level);
    }
    // Particles and sound follow each hit, whether the honey lost a level or went altogether.
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(ParticalType::Fengmi));
    BattleSounds::Play(kSound);
}

// ---- bear in honey -------------------------------------------------------------------------

ElementHoneyBearControl::ElementHoneyBearControl()
    : SpriteElementControl({{ItemType_BearInHoney, "HoneyBear", "element_fengmi_bear", BattleOrderInLayer::HoneyBear}}) {}

platform::GameObject* ElementHoneyBearControl::create(const std::shared_ptr<ItemBase>& item) {
    platform::GameObject* object = item ? BattlePoolManager::getInstance().spawnSpriteElement() : nullptr;
    if (object) viewObject(object, item->ItemLevel());
    return object;
}

// Unlike honey, a bear keeps one order at every level; only the sprite changes.
void ElementHoneyBearControl::viewObject(platform::GameObject* object, int32_t level) {
    dress(object, "HoneyBear", "element_fengmi_bear" + std::to_string(level), BattleOrderInLayer::HoneyBear);
}

void ElementHoneyBearControl::clear(const ItemBase& item) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* object = battle ? battle->getElementObject(item.ObjUUID()) : nullptr;
    if (!object) return;
    // The freed bear's picture, whatever its level.
    if (SpriteMgr::Instance().GetSpriteAtlasName("element_fengmi_bear2")) BattleUtils::SetSprite(object, "element_fengmi_bear2");
    const platform::Vector3 target = battle->GetLuaBattleActions().GetMissionTargetPosition(Mission_BearInHoney);
    if (battle->m_battleType == kNightmareBattle) {
        // The nightmare trail of the engine's mission record reports the unit.
        BattlePoolManager::getInstance().despawnObject(object);
        battle->removeElementObject(object);
        return;
    }
    platform::Vector3 from = object->transform().position();
    // The flight starts from the world position with its depth set to 0, whatever depth the bear
    // had on the board.
    from.z = 0.0f;
    BattleUtils::SetSpriteSortingOrder(object, BattleOrderInLayer::Coins_Fly);
    // The id is copied because the callback runs after the flight, when the item reference may no
    // longer be valid.
    const uint64_t id = item.ObjUUID();
    MissionFlight::Fly(object, {from, target, 0.0f, fly_time, std::nullopt}, [id](const SpawnedRef& landed) {
        // The battle is fetched again on landing, since the one that started the flight may have
        // ended in the 0.8 seconds between.
        BattleManager* current = BattleManager::getInstance();
        if (current) current->ReportMission(Mission_BearInHoney, 1);
        // The report above does not depend on the object, but the entry is removed only when the
        // flown object is still there.
        if (landed.Get() && current) current->removeElementObject(id);
        landed.Release();
    });
}

// ---- jam -----------------------------------------------------------------------------------

platform::GameObject* ElementJamControl::create(const std::shared_ptr<ItemBase>& item, platform::Vector3) {
    platform::GameObject* object = item ? BattlePoolManager::getInstance().spawnSpriteElement() : nullptr;
    if (object) viewObject(object, item->ItemLevel());
    return object;
}

void ElementJamControl::viewObject(platform::GameObject* object, int32_t level) {
    dress(object, "Jam", "element_jam" + std::to_string(level), BattleOrderInLayer::Jam);
}

// Only the spread message is registered here; there is no hit handler for jam.
ElementJamControl::ElementJamControl() { on<&ElementJamControl::spread>(Msg_CreateJam); }

void ElementJamControl::spread(const MsgCreateJam& created) {
    BattleManager* battle = BattleManager::getInstance();
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director) return;
    for (const auto& jam : created.newCreateJamList) {
        if (!jam) continue;
        // One point serves as the object's local position and as the place of the grow animation,
        // so the two coincide.
        const MatchVec2 cell = director->pointForColumnRow(jam->Column, jam->Row);
        const platform::Vector3 at{cell.x, cell.y, 0.0f};
        platform::GameObject* object = create(jam, at);
        // A jam that gets no object is skipped whole, without animation, sound or map entry, and
        // the rest of the list goes on.
        if (!object) continue;
        object->SetParent(battle->ElementRootObject.Get(), false);
        object->transform().SetLocalPosition(at);
        FrameAniManager::getInstance()->Play(at.x, at.y, at.z, static_cast<int32_t>(FrameType::jam));
        BattleSounds::Play(kSound);
        // The entry under the jam's id lets later lookups by id find this object, as they do for
        // elements placed at board drawing.
        battle->setElementObject(jam->ObjUUID(), object);
    }
}
