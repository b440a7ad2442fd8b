/*
 * Draws marshmallow lumps and nets from one pooled template and gives them back after a hit. The
 * control creates an object, sets up its component with a clear callback and a level, and for
 * spread and grow messages also places it, enters it in the element map and starts its entrance. A
 * hit goes to the component, which plays the way out and then calls the callback; this leads back
 * to OnItemClear, where the object and its map entry go. Setup has to come before the level,
 * because setup hides both parts.
 */
#include "battle/elements/spreaders/MarshMallowControl.h"

#include <nlohmann/json.hpp>

#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"

using namespace MatchThree;

namespace {

constexpr int32_t kSoundClear = 92;
constexpr int32_t kSoundGrow = 93;

// Registered before any template that carries the component is read.
const bool kRegistered = [] {
    // Runs during static initialization; the bool exists only to give this call a place. The text
    // is the name under which templates refer to the component.
    platform::ComponentRegistry::Instance().Register<ElementItem::MarshMallow>("MarshMallow");
    return true;
}();

// Looks the skeleton up afresh on each call and gives null when the part is gone or has none, so
// callers test the result instead of keeping it.
platform::SkeletonPlayer* SkeletonOf(const platform::ObjectRef<platform::GameObject>& part) {
    platform::GameObject* object = part.Get();
    return object ? object->GetComponent<platform::SkeletonPlayer>() : nullptr;
}

void SetOrder(platform::SkeletonPlayer* skeleton, BattleOrderInLayer order) {
    if (!skeleton) return;
    if (auto* renderer = skeleton->gameObject()->GetComponent<platform::MeshRenderer>()) renderer->SetSortingOrder(static_cast<int32_t>(order));
}

void SetActive(const platform::ObjectRef<platform::GameObject>& part, bool active) {
    if (platform::GameObject* object = part.Get()) object->SetActive(active);
}

}  // namespace

namespace ElementItem {

void MarshMallow::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    // A missing key keeps the current path; an entry that is not text makes value() throw.
    lumpPath = fields.value("lump", lumpPath);
    netPath = fields.value("net", netPath);
}

// Uses the paths from ReadFields, so the fields must be read before this runs.
void MarshMallow::Awake() {
    LumpGameObj = platform::ObjectRef<platform::GameObject>(gameObject()->FindChild(lumpPath));
    NetGameObj = platform::ObjectRef<platform::GameObject>(gameObject()->FindChild(netPath));
}

platform::SkeletonPlayer* MarshMallow::lumpSkeleton() const { return SkeletonOf(LumpGameObj); }
platform::SkeletonPlayer* MarshMallow::netSkeleton() const { return SkeletonOf(NetGameObj); }

void MarshMallow::SetSortingOrder(int32_t) {
    SetOrder(lumpSkeleton(), BattleOrderInLayer::MarshMallowLump);
    SetOrder(netSkeleton(), BattleOrderInLayer::MarshMallowNet);
}

void MarshMallow::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>&, ClearCallback clear) {
    // Reset drops the stored callback, so it has to come before the new one is kept. Both parts
    // stay hidden until SetItemLevel picks one.
    Reset();
    onItemClear = std::move(clear);
}

void MarshMallow::Reset() {
    onItemClear = nullptr;
    SetActive(LumpGameObj, false);
    SetActive(NetGameObj, false);
    // Clears both skeletons, not just the visible one, since an earlier use of the pooled object
    // may have shown either part.
    for (platform::SkeletonPlayer* skeleton : {lumpSkeleton(), netSkeleton()})
        if (skeleton && skeleton->valid()) skeleton->state().ClearTracks();
}

// Shows exactly one part. Level 2 hides the lump, shows the net and plays "lv2_breath" once; level
// 3 returns before anything is touched.
void MarshMallow::SetItemLevel(int32_t level) {
    if (level != kLumpLevel && level != kNetLevel) return;
    const bool lump = level == kLumpLevel;
    SetActive(LumpGameObj, lump);
    SetActive(NetGameObj, !lump);
    platform::SkeletonPlayer* skeleton = lump ? lumpSkeleton() : netSkeleton();
    if (skeleton && skeleton->valid()) skeleton->state().SetAnimation(0, lump ? "lv1_breath" : "lv2_breath", false);
}

void MarshMallow::play(platform::SkeletonPlayer* skeleton, const std::string& name, std::function<void()> onComplete) {
    // The wrapper drops the track entry that the callers do not need and lets them pass no
    // callback at all.
    BattleUtils::PlaySkeletonAnimation(skeleton, name, false, false, nullptr, [onComplete](platform::TrackEntry*) {
        if (onComplete) onComplete();
    });
    if (skeleton && skeleton->valid()) skeleton->Update(0.0f);  // its first frame shows at once
}

void MarshMallow::PlayLumpSkeletonAnimation(const std::string& name, std::function<void()> onComplete) {
    play(lumpSkeleton(), name, std::move(onComplete));
}

void MarshMallow::PlayNetSkeletonAnimation(const std::string& name, std::function<void()> onComplete) {
    play(netSkeleton(), name, std::move(onComplete));
}

void MarshMallow::OnItemMatch(const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    BattleSounds::Play(kSoundClear);
    // The animation may end after the component has gone, so the callback holds a reference that
    // can turn up empty instead of a plain this. The item is captured as a shared pointer and
    // stays alive until then.
    const platform::ObjectRef<MarshMallow> self(this);
    const auto cleared = [self, item] {
        MarshMallow* live = self.Get();
        if (!live || !live->onItemClear) return;
        // Taken out before the call, because the call gives this object back to the pool and must
        // not depend on the member any more. A second completion finds no callback and returns.
        const ClearCallback clear = std::move(live->onItemClear);
        live->onItemClear = nullptr;  // once per hit, whatever the animation does next
        clear(live, item);
    };
    // Any level other than the net's plays the lump's way out.
    if (curLevel == kNetLevel)
        PlayNetSkeletonAnimation("lv2_out", cleared);
    else
        PlayLumpSkeletonAnimation("lv1_out", cleared);
}

}  // namespace ElementItem

platform::GameObject* ElementMarshMallowControl::create(const std::shared_ptr<ItemBase>& item, int32_t level) {
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(SkeletonType::zhizhuwang_lump));
    auto* component = object ? object->GetComponent<ElementItem::MarshMallow>() : nullptr;
    // An object without the component is still returned, but without order, callback or level.
    if (!component) return object;
    component->SetSortingOrder(static_cast<int32_t>(level == ElementItem::MarshMallow::kLumpLevel ? BattleOrderInLayer::MarshMallowLump
                                                                                                  : BattleOrderInLayer::MarshMallowNet));
    component->SetupItem(object, item, [this](ElementItem::MarshMallow* part, const std::shared_ptr<ItemBase>& clearedItem) {
        OnItemClear(part, clearedItem);
    });
    // Comes after SetupItem, whose Reset would otherwise hide the part again and clear its
    // animation.
    component->SetItemLevel(level);
    return object;
}

platform::GameObject* ElementMarshMallowControl::createLump(const std::shared_ptr<ItemBase>& item) {
    return create(item, ElementItem::MarshMallow::kLumpLevel);
}

platform::GameObject* ElementMarshMallowControl::createNet(const std::shared_ptr<ItemBase>& item) {
    return create(item, ElementItem::MarshMallow::kNetLevel);
}

// The two steps are tested separately: without an item the object still goes back to the pool, and
// without a component the map entry is still removed.
void ElementMarshMallowControl::OnItemClear(ElementItem::MarshMallow* component, const std::shared_ptr<ItemBase>& item) {
    if (component) BattlePoolManager::getInstance().despawnObject(component->gameObject());
    if (BattleManager* battle = BattleManager::getInstance(); battle && item) battle->removeElementObject(item->ObjUUID());
}

// Gives null without an item, a battle or an object. It also gives null when the object lacks the
// component, though the object is then already placed and in the map. The caller starts the
// entrance animation.
ElementItem::MarshMallow* ElementMarshMallowControl::bringIn(const std::shared_ptr<ItemBase>& item, int32_t level) {
    BattleManager* battle = BattleManager::getInstance();
    if (!item || !battle) return nullptr;
    platform::GameObject* object = create(item, level);
    if (!object) return nullptr;
    const MatchVec2 point = GameDirector::getInstance()->pointForColumnRow(item->Column, item->Row);
    object->SetParent(battle->ElementRootObject.Get(), false);
    object->transform().SetLocalPosition({point.x, point.y, 0.0f});
    battle->setElementObject(item->ObjUUID(), object);
    return object->GetComponent<ElementItem::MarshMallow>();
}

ElementMarshMallowControl::ElementMarshMallowControl() {
    on<&ElementMarshMallowControl::spreads>(Msg_MarshmallowSpread);
    on<&ElementMarshMallowControl::grows>(Msg_MarshmallowGrow);
    // Lump and net share one handler, which tells them apart by the item's type.
    onHitObject<&ElementMarshMallowControl::hit>(ItemType_Marshmallow_Lump);
    onHitObject<&ElementMarshMallowControl::hit>(ItemType_Marshmallow_Net);
}

void ElementMarshMallowControl::spreads(const MsgMarshmallowSpread& spread) {
    // Creation has already started "lv1_breath", so the entrance is started after it. If nothing
    // could be brought in, the sound and the mission refresh still follow.
    if (ElementItem::MarshMallow* lump = bringIn(spread.newMarshmallow, ElementItem::MarshMallow::kLumpLevel))
        lump->PlayLumpSkeletonAnimation("lv1_in", nullptr);
    BattleSounds::Play(kSoundGrow);
    BattleManager::getInstance()->GetLuaBattleActions().RefreshMissionProgress();
}

// The net is a separate object from the same template, entered under the id of the message's own
// item; no existing lump object is changed here.
void ElementMarshMallowControl::grows(const MsgMarshmallowGrow& grow) {
    if (ElementItem::MarshMallow* net = bringIn(grow.marshmallow, ElementItem::MarshMallow::kNetLevel))
        net->PlayNetSkeletonAnimation("lv2_in", nullptr);
    MsgDispatch::getInstance().postMsg(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>());
    BattleSounds::Play(kSoundGrow);
}

// A part shows its own level whatever the engine's item says.
void ElementMarshMallowControl::hit(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t) {
    auto* component = object->GetComponent<ElementItem::MarshMallow>();
    if (!component) return;
    component->OnItemMatch(item, item->ItemType == ItemType_Marshmallow_Net ? ElementItem::MarshMallow::kNetLevel
                                                                              : ElementItem::MarshMallow::kLumpLevel);
}
