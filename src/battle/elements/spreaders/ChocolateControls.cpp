/*
 * Turns the engine's chocolate messages into objects on the board. The black and the white control
 * both receive the spread message, keep it when the new item is of their own type, create the
 * sprite and pass it with their look to spread(). That starts the animations, hides the sprite and
 * schedules FinishSpread, which shows the sprite and removes the covered piece. Objects are
 * entered in the battle's element map under the item's ObjUUID, so giving an object back goes
 * together with removing its entry. The machine is created here and handles no message.
 */
#include "battle/elements/spreaders/ChocolateControls.h"

#include "battle/elements/ElementControl.h"
#include "battle/elements/ElementViewControl.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSoundClear = 74;
constexpr int32_t kSoundGrow = 75;

platform::Vector3 CellPoint(const ItemBase& item) {
    const MatchVec2 point = GameDirector::getInstance()->pointForColumnRow(item.Column, item.Row);
    return {point.x, point.y, 0.0f};
}

// Spawns a pooled skeleton at the world point, scale 1, playing "arise" once.
platform::GameObject* SpawnArise(int32_t key, platform::Vector3 at, bool clearTrack, bool showNow) {
    // A null result means the pool gave no object; spread() then carries on without that
    // animation.
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(key);
    if (!object) return nullptr;
    object->transform().SetPosition(at);
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* skeleton = object->GetComponent<platform::SkeletonPlayer>(); skeleton && skeleton->valid()) {
        // A pooled skeleton can still hold an entry on track 0 from its last use; clearing it
        // first lets "arise" start without that entry before it.
        if (clearTrack) skeleton->state().ClearTrack(0);
        skeleton->state().SetAnimation(0, "arise", false);
        // A zero-length update applies the first frame now, so the skeleton does not show its old
        // pose until the next regular update.
        if (showNow) skeleton->Update(0.0f);
    }
    return object;
}

// The objects of a spread, given back when the new chocolate shows.
struct PendingSpread {
    SpawnedRef spreadSkeleton;
    SpawnedRef appearSkeleton;
    SpawnedRef chocolate;
    // Stays 0 when the message names no covered piece.
    uint64_t coveredPieceId = 0;
    bool collectsDropWater = false;
};

// Runs once the spread time is over. Each object is asked for again through its reference, because
// it may have gone in the meantime, and a missing one is skipped without stopping the rest. The
// chocolate is shown before the piece is taken away, so the cell does not stand empty in between.
void FinishSpread(const PendingSpread& pending) {
    BattlePoolManager& pool = BattlePoolManager::getInstance();
    if (platform::GameObject* spread = pending.spreadSkeleton.Get()) pool.despawnObject(spread);
    if (platform::GameObject* appear = pending.appearSkeleton.Get()) pool.despawnObject(appear);
    if (platform::GameObject* chocolate = pending.chocolate.Get()) chocolate->SetActive(true);
    // Posted before the early return below, so mission progress is refreshed even when no piece
    // was covered.
    MsgDispatch::getInstance().postMsg(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>());
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* piece = battle ? battle->getElementObject(pending.coveredPieceId) : nullptr;
    if (!piece) return;
    // Collecting needs the piece's object, so it comes before the despawn; the map entry goes
    // last.
    if (pending.collectsDropWater) battle->TryCollectPiece(piece, nullptr);
    pool.despawnObject(piece);
    battle->removeElementObject(pending.coveredPieceId);
}

}  // namespace

// Columns are compared first, so a row difference counts only within the same column. From source
// column 3, row 4: column 2 gives -90, column 4 gives 90, row 5 in column 3 gives 180 and row 3
// gives 0. The same cell also gives 0.
float ChocolateSpreadView::SpreadRotation(int32_t sourceColumn, int32_t sourceRow, int32_t column, int32_t row) {
    if (column < sourceColumn) return -90.0f;
    if (column > sourceColumn) return 90.0f;
    return sourceRow < row ? 180.0f : 0.0f;  // rows count upwards: a greater row lies above
}

// The chocolate may be null: the animations, the sound and the removal of the covered piece still
// take place, and only the steps for the new object are left out.
void ChocolateSpreadView::spread(const MsgChocolateSpread& msg, platform::GameObject* chocolate, const ChocolateSpreadLook& look) const {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || !msg.newChocolate) return;
    const ItemBase& target = *msg.newChocolate;
    const platform::Vector3 at = CellPoint(target);
    PendingSpread pending;
    pending.collectsDropWater = look.collectsDropWater;
    if (platform::GameObject* spread = SpawnArise(look.spreadSkeleton, at, false, false)) {
        const float turn = msg.sourceItem ? SpreadRotation(msg.sourceItem->Column, msg.sourceItem->Row, target.Column, target.Row) : 0.0f;
        // Set even when the turn is 0, since SpawnArise resets position and scale but not the
        // rotation left from an earlier use.
        spread->transform().SetLocalRotation(turn);
        pending.spreadSkeleton = SpawnedRef(spread);
    }
    BattleSounds::Play(kSoundGrow);
    pending.appearSkeleton = SpawnedRef(SpawnArise(look.appearSkeleton, at, look.clearAppearTrack, true));
    if (chocolate) {
        // The parent comes first because the position that follows is local to the element root.
        chocolate->SetParent(battle->ElementRootObject.Get(), false);
        chocolate->transform().SetLocalPosition(at);
        chocolate->SetActive(false);
        // Entered while still hidden, so that a lookup by the item's id finds the new chocolate
        // during the spread as well.
        battle->setElementObject(target.ObjUUID(), chocolate);
        pending.chocolate = SpawnedRef(chocolate);
    }
    if (msg.beCoveredPieces) {
        pending.coveredPieceId = msg.beCoveredPieces->ObjUUID();
        ElementControl::getInstance()->leaveToView(pending.coveredPieceId);  // it stays under the spread until it is over
    }
    // The pending data is captured by copy, because the local one is gone when the call runs.
    BattleManager::DelayedCall(kSpreadTime, [pending] { FinishSpread(pending); }, nullptr);
}

// Reads the object's position, so it has to run before the object is given back to the pool; both
// hit methods keep that order.
void ChocolateSpreadView::playHit(platform::GameObject* object, int32_t particalType) {
    const platform::Vector3 at = object->transform().position();
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, particalType);
    BattleSounds::Play(kSoundClear);
}

// ---- black chocolate ----------------------------------------------------------------------------

platform::GameObject* ElementChocolateControl::create(const std::shared_ptr<ItemBase>&) {
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteElement();
    if (!object) return nullptr;
    object->SetName("Chocolate");
    BattleUtils::SetSprite(object, "element_chocolate");
    BattleUtils::SetSpriteSortingOrder(object, BattleOrderInLayer::Chocolate);
    return object;
}

ElementChocolateControl::ElementChocolateControl() {
    // The white control listens to the same message, so the item type test in spreads() decides
    // which of the two draws it.
    on<&ElementChocolateControl::spreads>(Msg_ChocolateSpread);
    onHitObject<&ElementChocolateControl::hit>(ItemType_Chocolate);
}

void ElementChocolateControl::spreads(const MsgChocolateSpread& msg) {
    // Tested before create() is called; otherwise a sprite would be taken from the pool for the
    // other control's chocolate.
    if (!msg.newChocolate || msg.newChocolate->ItemType != ItemType_Chocolate) return;
    constexpr ChocolateSpreadLook kLook{static_cast<int32_t>(SkeletonType::choc_spread), static_cast<int32_t>(SkeletonType::choc_appear), true,
                                        true};
    spread(msg, create(msg.newChocolate), kLook);
}

// One hit clears black chocolate whatever level is reported.
void ElementChocolateControl::hit(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t) {
    playHit(object, static_cast<int32_t>(ParticalType::Chocolate));
    BattlePoolManager::getInstance().despawnObject(object);
    BattleManager::getInstance()->removeElementObject(item->ObjUUID());
}

// ---- white chocolate ----------------------------------------------------------------------------

platform::GameObject* ElementWhiteChocControl::create(const std::shared_ptr<ItemBase>& item) {
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteElement();
    if (!object) return nullptr;
    // Without an item the level 1 sprite is used.
    viewObject(object, item ? item->ItemLevel() : 1);
    return object;
}

// Used for a new object and again after a hit, so everything that depends on the level belongs
// here. Level 2 gives the sprite "element_whitechocolate2".
void ElementWhiteChocControl::viewObject(platform::GameObject* object, int32_t level) const {
    object->SetName("White_choc");
    BattleUtils::SetSprite(object, "element_whitechocolate" + std::to_string(level));
    BattleUtils::SetSpriteSortingOrder(object, BattleOrderInLayer::WhiteChoc);
}

ElementWhiteChocControl::ElementWhiteChocControl() {
    on<&ElementWhiteChocControl::spreads>(Msg_ChocolateSpread);
    on<&ElementWhiteChocControl::grows>(Msg_ChocolateGrow);
    onHitObject<&ElementWhiteChocControl::hit>(ItemType_WhiteChoc);
}

void ElementWhiteChocControl::spreads(const MsgChocolateSpread& msg) {
    if (!msg.newChocolate || msg.newChocolate->ItemType != ItemType_WhiteChoc) return;
    constexpr ChocolateSpreadLook kLook{static_cast<int32_t>(SkeletonType::white_choc_spread), static_cast<int32_t>(SkeletonType::white_choc_appear),
                                        false, false};
    spread(msg, create(msg.newChocolate), kLook);
}

// Takes the message as a shared pointer because it is passed on to the particle manager together
// with the particle. The chocolate's own sprite is not changed here.
void ElementWhiteChocControl::grows(const std::shared_ptr<const MsgChocolateGrow>& grow) {
    if (!grow->itemChocolate || grow->itemChocolate->ItemType != ItemType_WhiteChoc) return;
    BattleSounds::Play(kSoundGrow);
    platform::GameObject* particle = BattlePoolManager::getInstance().spwanPartical(static_cast<int32_t>(ParticalType::white_choc_grow));
    if (!particle) return;
    particle->transform().SetPosition(CellPoint(*grow->itemChocolate));
    particle->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    ParticleManager::getInstance()->playWhiteChocGrowParticle(particle, grow);
}

void ElementWhiteChocControl::hit(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t level) {
    playHit(object, static_cast<int32_t>(ParticalType::Whitechocolate));
    // The level is what remains after the hit. A 1 keeps the object and its map entry and only
    // changes the sprite to "element_whitechocolate1"; 0 or less removes both.
    if (level <= 0) {
        BattlePoolManager::getInstance().despawnObject(object);
        BattleManager::getInstance()->removeElementObject(item->ObjUUID());
    } else {
        viewObject(object, level);
    }
}

// ---- chocolate machine --------------------------------------------------------------------------

platform::GameObject* ElementChocolateMachineControl::create(const std::shared_ptr<ItemBase>&) {
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(SkeletonType::chocolate_machine));
    if (!object) return nullptr;
    // The renderer is looked for in the children too, and a template without one keeps the order
    // it has.
    if (auto* renderer = object->GetComponentInChildren<platform::MeshRenderer>(true))
        renderer->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::ChocolateMachine));
    return object;
}
