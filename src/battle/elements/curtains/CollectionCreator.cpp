/*
 * Shows a box that is hit down level by level and then throws a collectable onto a cell. Hits
 * arrive through the controller's hit and only change animation, effect and sound; the throw comes
 * as a separate message to PerformCollectionCreate, which queues the refilled idle or, when no
 * creation remains, starts the way out, before flying the collectable. Child objects are looked up
 * once by the paths read from the fields, and a child that isn't there makes its step do nothing.
 * Callbacks that run later check that the object is still on the same spawn.
 */
#include "battle/elements/curtains/CollectionCreator.h"

#include <nlohmann/json.hpp>

#include "battle/elements/ElementViewControl.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSoundStep3 = 417;
constexpr int32_t kSoundStep2 = 418;
constexpr int32_t kSoundStep1 = 419;
constexpr int32_t kSoundClear = 420;

// Registers the component under its name during static initialization; the constant only exists to
// run the lambda.
const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::CollectionCreator>("CollectionCreator");
    return true;
}();

void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetMeshOrder(platform::SkeletonPlayer* skeleton, int32_t order) {
    if (!skeleton) return;
    if (auto* renderer = skeleton->gameObject()->GetComponent<platform::MeshRenderer>()) renderer->SetSortingOrder(order);
}

// The range check keeps a level outside 0 to 4 from indexing past the table; callers skip an empty
// name.
const char* AnimationAt(const std::array<const char*, 5>& table, int32_t level) {
    return level >= 0 && level < static_cast<int32_t>(table.size()) ? table[static_cast<std::size_t>(level)] : "";
}

}  // namespace

namespace ElementItem {

// Only the listed keys with string values are kept, so a missing or wrongly typed field leaves
// that part null later.
void CollectionCreator::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    for (const char* key : {"rootChild", "body", "remain", "flyCollection", "flyStartSlot", "effectStep1", "effectStep2", "effectStepFinalOut"})
        if (const auto it = fields.find(key); it != fields.end() && it->is_string()) paths[key] = it->get<std::string>();
}

void CollectionCreator::Awake() {
    for (const auto& [key, path] : paths) parts[key] = platform::ObjectRef<platform::GameObject>(gameObject()->FindChild(path));
}

platform::GameObject* CollectionCreator::part(const std::string& key) const {
    const auto found = parts.find(key);
    return found == parts.end() ? nullptr : found->second.Get();
}

platform::SkeletonPlayer* CollectionCreator::skeletonOf(const std::string& key) const {
    platform::GameObject* object = part(key);
    return object ? object->GetComponent<platform::SkeletonPlayer>() : nullptr;
}

void CollectionCreator::SetSortingOrder(int32_t order) {
    SetMeshOrder(skeletonOf("body"), order);
    SetMeshOrder(skeletonOf("remain"), static_cast<int32_t>(BattleOrderInLayer::CollectionCreatorRemain));
    for (const char* effect : {"effectStep1", "effectStep2", "effectStepFinalOut"})
        if (platform::GameObject* object = part(effect)) BattleUtils::SetParticleSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::Effect_Potion));
}

// A pooled object comes back with the state of its last use: running tracks, a shifted root child,
// effects left on. Tracks are cleared on body and remain, and the callback is dropped so an old
// clear can't fire.
void CollectionCreator::Reset() {
    onItemClear = nullptr;
    for (const char* key : {"body", "remain"}) {
        if (platform::SkeletonPlayer* skeleton = skeletonOf(key); skeleton && skeleton->valid()) skeleton->state().ClearTracks();
        SetActive(part(key), true);
    }
    if (platform::GameObject* child = part("rootChild")) child->transform().SetLocalPosition({});
    for (const char* off : {"flyCollection", "effectStep1", "effectStep2", "effectStepFinalOut"}) SetActive(part(off), false);
}

// Reset runs before the type check, so an item of another kind leaves a neutral object without a
// clear callback.
void CollectionCreator::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    Reset();
    const auto* creator = dynamic_cast<const ItemCollectionCreator*>(item.get());
    if (!creator) return;
    onItemClear = std::move(clear);
    SetItemLevel(creator->ItemLevel(), false);
    UpdateCreatorNumDisplay(creator->getRemainCollectionCreateNum());
    if (platform::GameObject* child = part("rootChild"))  // to the centre of its 2 x 2 cells
        child->transform().SetLocalPosition({MatchConfig::Cof_TileWidth / 2.0f, -MatchConfig::Cof_TileHeight / 2.0f, 0.0f});
}

// Animation numbers run against the level: level 4 idles in lv1_breath and level 2 in lv3_breath,
// while level 1 has no idle and leaves the body as it is. Appending lets the current animation
// finish first; otherwise it is replaced at once.
void CollectionCreator::SetItemLevel(int32_t level, bool appendAnimation) {
    const std::string name = AnimationAt(CreatorItemLevelAnimations, level);
    platform::SkeletonPlayer* body = skeletonOf("body");
    if (name.empty() || !body || !body->valid()) return;
    if (appendAnimation)
        body->state().AddAnimation(0, name, false, 0.0f);
    else
        body->state().SetAnimation(0, name, false);
}

// Only a count of exactly 2 plays light_two; 1, and also 3 or more, play light_one. At 0 the node
// is hidden and no animation is set.
void CollectionCreator::UpdateCreatorNumDisplay(int32_t remain) {
    SetActive(part("remain"), remain > 0);
    platform::SkeletonPlayer* skeleton = skeletonOf("remain");
    if (remain <= 0 || !skeleton || !skeleton->valid()) return;
    skeleton->state().SetAnimation(0, remain == 2 ? "light_two" : "light_one", false);
}

// Level 0 is ignored here because the end comes with the creation message, not with the hit.
void CollectionCreator::OnItemMatch(const std::shared_ptr<ItemBase>&, int32_t curLevel) {
    if (curLevel > 0) PlayCollectionCreating(curLevel);
}

// curLevel is the level after the hit: going from 4 to 3 plays lv1_2 with effectStep1, from 3 to 2
// lv2_3 with effectStep2, and from 2 to 1 lv3_4 with a sound but no effect.
void CollectionCreator::PlayCollectionCreating(int32_t curLevel) {
    const std::string name = AnimationAt(CreatorMatchAnimations, curLevel);
    if (platform::SkeletonPlayer* body = skeletonOf("body"); !name.empty() && body && body->valid()) body->state().SetAnimation(0, name, false);
    if (curLevel == 3) {
        SetActive(part("effectStep1"), true);
        BattleSounds::Play(kSoundStep3);
    } else if (curLevel == 2) {
        SetActive(part("effectStep2"), true);
        BattleSounds::Play(kSoundStep2);
    } else if (curLevel == 1) {
        BattleSounds::Play(kSoundStep1);
    }
}

void CollectionCreator::ProcessCreatorComplete(const std::shared_ptr<ItemBase>& item, bool appendAnimation) {
    SetActive(part("effectStepFinalOut"), true);
    BattleSounds::Play(kSoundClear, kClearSoundDelay);
    const SpawnedRef self(gameObject());
    const platform::ObjectRef<CollectionCreator> component(this);
    BattleUtils::PlaySkeletonAnimation(skeletonOf("body"), "lv4_out", false, appendAnimation, nullptr, [self, component, item](platform::TrackEntry*) {
        // The object may have gone back to the pool before the animation ends, and then the old
        // callback must not touch it.
        CollectionCreator* creator = self.Get() ? component.Get() : nullptr;
        if (!creator || !creator->onItemClear) return;
        // Taken out of the member before the call, since clear gives the object back to the pool
        // and the member must not fire a second time.
        const ClearCallback clear = std::move(creator->onItemClear);
        creator->onItemClear = nullptr;
        clear(creator, item);
    });
}

void CollectionCreator::PerformCollectionCreate(const MsgCollectionCreate& message) {
    if (!message.itemCC) return;
    const int32_t remain = message.itemCC->getRemainCollectionCreateNum();
    if (remain == 0) {
        ProcessCreatorComplete(message.itemCC, false);
    } else {
        // The idle for level 4 is queued behind the last hit animation, which therefore plays to
        // its end; the step effects are switched off so the next round can show them again.
        SetItemLevel(DefaultStartLevel, true);
        SetActive(part("effectStep1"), false);
        SetActive(part("effectStep2"), false);
    }
    UpdateCreatorNumDisplay(remain);
    BattleManager* battle = BattleManager::getInstance();
    const std::shared_ptr<Pieces> pieces = message.targetPieces;
    if (!battle || !pieces) return;
    // A new piece gets its object now but stays hidden until the collectable lands; an existing
    // piece is updated only on landing.
    if (message.isPiecesNewCreate)
        if (platform::GameObject* created = PiecesObjectControl::getInstance()->CreateChessboardPieces(pieces)) created->SetActive(false);
    platform::GameObject* fly = part("flyCollection");
    if (!fly) return;
    // The last jump left the collectable on its target cell, so it is put back to the start slot
    // before it shows.
    if (platform::GameObject* start = part("flyStartSlot")) fly->transform().SetLocalPosition(start->transform().localPosition());
    fly->SetActive(true);
    platform::GameObject* root = battle->ElementRootObject.Get();
    const platform::Vector3 cell = BattleCoordinate::GetPosition(pieces->Column, pieces->Row);
    // Cell positions are local to the element root, so the target is converted to world space for
    // the jump.
    const platform::Vector3 to = root ? root->transform().TransformPoint(cell) : cell;
    const SpawnedRef self(gameObject());
    const platform::ObjectRef<platform::GameObject> flyRef(fly);
    const uint64_t piecesId = pieces->ObjUUID();
    const bool isNew = message.isPiecesNewCreate;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto jump = platform::jumpTo(tweens, fly->transform(), to, 2.0f * MatchConfig::Cof_TileHeight, 1, kJumpTime);
        jump->setEase(platform::Ease::Linear);
        jump->setTarget(fly, platform::aliveWhile(*fly));
        jump->onComplete([self, flyRef, pieces, piecesId, isNew] {
            if (!self.Get()) return;
            if (platform::GameObject* flown = flyRef.Get()) flown->SetActive(false);
            BattleManager* current = BattleManager::getInstance();
            // Looked up again by id, as the piece's object may have left the board during the half
            // second of flight.
            platform::GameObject* piece = current ? current->getElementObject(piecesId) : nullptr;
            if (!piece) return;
            if (isNew)
                piece->SetActive(true);
            else
                PiecesObjectControl::getInstance()->updatePiecesPropertyAndSprite(piece, pieces);
        });
        return jump;
    });
}

}  // namespace ElementItem

// ---- controller ---------------------------------------------------------------------------------

platform::GameObject* EelementCollectionCreatorControl::create(const std::shared_ptr<ItemBase>& item) {
    const auto* creator = dynamic_cast<const ItemCollectionCreator*>(item.get());
    if (!creator || !creator->isReality()) return nullptr;
    return createComponent(item, item->ObjUUID(), static_cast<int32_t>(SkeletonType::CollectionCreator),
                           static_cast<int32_t>(BattleOrderInLayer::CollectionCreator));
}

EelementCollectionCreatorControl::EelementCollectionCreatorControl() {
    onHit<&EelementCollectionCreatorControl::hit>(ItemType_CollectionCreator);
    on<&EelementCollectionCreatorControl::creates>(Msg_ItemCollectionCreate);
}

void EelementCollectionCreatorControl::hit(const std::shared_ptr<ItemBase>& item) {
    OnItemMatch(BattleManager::getInstance()->getElementObject(item->ObjUUID()), item, item->ItemLevel());
}

void EelementCollectionCreatorControl::creates(const MsgCollectionCreate& create) {
    if (!create.itemCC) return;
    // A creator that was cleared already is no longer found, and its message is dropped.
    if (ElementItem::CollectionCreator* creator = find(create.itemCC->ObjUUID())) creator->PerformCollectionCreate(create);
}

void EelementCollectionCreatorControl::OnItemMatch(platform::GameObject* sceneObject, const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    if (auto* creator = sceneObject ? sceneObject->GetComponent<ElementItem::CollectionCreator>() : nullptr) creator->OnItemMatch(item, curLevel);
}
