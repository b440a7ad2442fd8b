/*
 * Turns engine pieces into scene objects and re-skins those objects when asked. A sprite piece
 * gets a pooled object whose ElementProperty is written first and then read back to choose the
 * animation and sprite. A coin or shell piece gets an item component instead, which is also kept
 * in piecesItems under the piece's unique id. That map decides which way a moving piece gets its
 * sorting order, so an entry has to leave it once the item is cleared or its transmit is over.
 * Objects come from BattlePoolManager, whose pool must exist before anything here can spawn.
 */
#include "battle/view/pieces/PiecesObjectControl.h"

#include <type_traits>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "battle/elements/ElementProperty.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/elements/candies/PiecesCoin.h"
#include "battle/elements/candies/PiecesItemControl.h"
#include "battle/elements/candies/PiecesShell.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/Pieces.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSignOrder = -381;

// Null means the effect has no idle animation; updatePiecesSprite then leaves the animator off.
const char* idleStateOf(PiecesEffectType effect) {
    switch (effect) {
        case PiecesEffect_Fish: return "fish_breath";
        case PiecesEffect_Vertical: return "vertical_breath";
        case PiecesEffect_Horizontal: return "horizontal_breath";
        case PiecesEffect_Bomb: return "bomb_breath";
        case PiecesEffect_Color: return "qunxiao_breath";
        default: return nullptr;
    }
}

// Serves the error line of CreatePiecesItem. A type without a case here also reads as
// PiecesType_None, so that text does not prove the piece had no type.
const char* typeName(PiecesType type) {
    switch (type) {
        case PiecesType_A: return "PiecesType_A";
        case PiecesType_B: return "PiecesType_B";
        case PiecesType_C: return "PiecesType_C";
        case PiecesType_D: return "PiecesType_D";
        case PiecesType_E: return "PiecesType_E";
        case PiecesType_F: return "PiecesType_F";
        case PiecesType_Liquorice: return "PiecesType_Liquorice";
        case PiecesType_Walnut: return "PiecesType_Walnut";
        default: return "PiecesType_None";
    }
}

// Adds the record when the object lacks one, so the result is null only for a null object.
ElementProperty* propertyOf(platform::GameObject* object) {
    if (!object) return nullptr;
    auto* property = object->GetComponent<ElementProperty>();
    return property ? property : object->AddComponent<ElementProperty>();
}

platform::GameObject* signSlotOf(platform::GameObject* object) {
    platform::GameObject* slot = object->FindChild("sign_slot");
    return slot ? slot : platform::GameObject::Create("sign_slot", object);
}

}  // namespace

// A null piece still yields an object: its record stays as it was and the sprite is chosen from
// that.
platform::GameObject* PiecesObjectControl::createSpritePieces(const PiecesPtr& pieces) {
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteElement();
    if (!object) return nullptr;
    object->SetName("Pieces");
    updatePiecesPropertyAndSprite(object, pieces);
    // Mark 1 gives the drop-water sign; another non-zero mark, such as 2, becomes PieceSign::None,
    // which CreatePieceSign ignores.
    if (pieces && pieces->CustomMark != 0) CreatePieceSign(object, pieces->CustomMark == 1 ? PieceSign::DropWater : PieceSign::None);
    BattleUtils::SetSpriteSortingOrder(object, BattleOrderInLayer::Pieces);
    return object;
}

platform::GameObject* PiecesObjectControl::CreatePiecesItem(const PiecesPtr& pieces) {
    if (!pieces) return nullptr;
    if (pieces->PiecesType == PiecesType_Coin || pieces->PiecesType == PiecesType_Shell) ElementPiecesItemControl::JoinBattle();
    if (pieces->PiecesType == PiecesType_Coin) return setupPiecesItem<ElementItem::PiecesCoin>(pieces);
    if (pieces->PiecesType == PiecesType_Shell) return setupPiecesItem<ElementItem::PiecesShell>(pieces);
    Log::LogError(fmt::format("un-support create pieces item type: {0}", typeName(pieces->PiecesType)));
    return nullptr;
}

template <typename Item>
platform::GameObject* PiecesObjectControl::setupPiecesItem(const PiecesPtr& pieces) {
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* object = nullptr;
    // The type of the item's PoolKey picks the spawn call at compile time. Both calls hand the
    // same integer key to the pool's spawn.
    if constexpr (std::is_same_v<decltype(Item::PoolKey), const FrameType>)
        object = pool.spwanFrame(static_cast<int32_t>(Item::PoolKey));
    else
        object = pool.spawnSkeleton(static_cast<int32_t>(Item::PoolKey));
    auto* item = ElementParts::ComponentOf<Item>(object);
    if (!item) return nullptr;
    item->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::Pieces));
    // The callback looks the controller up when the item clears instead of capturing this, so it
    // does nothing if there is no current controller by then.
    item->SetupItem(object, pieces, [](Item* cleared, const PiecesPtr& clearedPieces) {
        if (const auto control = currentInstance()) control->OnPiecesItemClear(cleared, clearedPieces);
    });
    piecesItems[pieces->ObjUUID()] = platform::ObjectRef<ElementItem::ElementImpl>(item);
    return object;
}

platform::GameObject* PiecesObjectControl::CreateChessboardPieces(const PiecesPtr& targetPieces) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* object = createSpritePieces(targetPieces);
    // Without a battle or a piece the object is returned unplaced and stays out of the element
    // map.
    if (!object || !battle || !targetPieces) return object;
    object->SetParent(battle->ElementRootObject.Get(), false);
    object->transform().SetLocalPosition(BattleCoordinate::GetPosition(targetPieces->Column, targetPieces->Row));
    battle->setElementObject(targetPieces->ObjUUID(), object);
    return object;
}

void PiecesObjectControl::updatePiecesProperty(platform::GameObject* object, const PiecesPtr& pieces) {
    if (!object || !pieces) return;
    ElementProperty* property = propertyOf(object);
    property->PiecesType = pieces->PiecesType;
    property->EffectType = pieces->getEffectType();
    property->Level = pieces->ItemLevel();
    property->ObjUUID = pieces->ObjUUID();
}

void PiecesObjectControl::updatePiecesSprite(platform::GameObject* object) {
    if (!object) return;
    const ElementProperty* property = propertyOf(object);
    auto* animator = object->GetComponent<platform::Animator>();
    // Switched off before the state is chosen, because a reused or re-skinned object may still be
    // playing the idle animation of its former effect.
    if (animator) animator->SetEnabled(false);
    if (const char* state = idleStateOf(property->EffectType); state && animator) {
        animator->Play(state);
        animator->SetEnabled(true);
    }
    // Type, effect and level are read from the record, not from a piece, so updatePiecesProperty
    // has to run first or the old look is drawn again.
    BattleUtils::SetSprite(object, BattleCommon::GetPiecesSpriteName(property->PiecesType, property->EffectType, property->Level));
}

void PiecesObjectControl::updatePiecesPropertyAndSprite(platform::GameObject* object, const PiecesPtr& pieces) {
    updatePiecesProperty(object, pieces);
    updatePiecesSprite(object);
}

void PiecesObjectControl::CreatePieceSign(platform::GameObject* object, PieceSign sign) {
    if (!object || sign != PieceSign::DropWater) return;
    platform::GameObject* signObject = platform::GameObject::Create("sign");
    auto* renderer = signObject->AddComponent<platform::SpriteRenderer>();
    // The sign shares the piece's material when the piece has a sprite renderer; otherwise it
    // keeps its own.
    if (const auto* piece = object->GetComponent<platform::SpriteRenderer>()) renderer->SetSharedMaterial(piece->sharedMaterial());
    BattleUtils::SetSprite(signObject, "sign_dropwater");
    renderer->SetSortingOrder(kSignOrder);
    signObject->SetParent(signSlotOf(object), false);
    // Registering the sign in the record lets the pool's ClearAttachNodes remove it before the
    // object shows another piece.
    propertyOf(object)->AddDropWaterSign(signObject);
}

void PiecesObjectControl::SetPiecesMovingOrder(const Pieces& pieces, int32_t moveLayer, platform::GameObject* object) {
    if (const auto found = piecesItems.find(pieces.ObjUUID()); found != piecesItems.end()) {
        if (ElementItem::ElementImpl* item = found->second.Get()) item->SetSortingOrder(moveLayer);
        // An id in the map never falls through to the sprite path, even when its component is
        // already gone; the order is then left alone.
        return;
    }
    BattleUtils::SetPieceSortingOrder(object, moveLayer);
}

void PiecesObjectControl::OnPiecesItemClear(ElementItem::ElementImpl* item, const PiecesPtr& pieces) {
    if (!pieces) return;
    // The id leaves both maps even when the item is null; only the return of the object to the
    // pool needs the item.
    piecesItems.erase(pieces->ObjUUID());
    if (item) BattlePoolManager::getInstance().despawnObject(item->gameObject());
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(pieces->ObjUUID());
}

// Forgets the item without despawning its object or touching the element map, unlike
// OnPiecesItemClear.
void PiecesObjectControl::OnPiecesTransmitOver(uint64_t uuid) { piecesItems.erase(uuid); }
