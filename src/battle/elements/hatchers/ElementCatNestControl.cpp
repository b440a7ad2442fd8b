/*
 * Animates cat nests and the cats collected from them. Hits and cat-appear messages both end in
 * SetCatNestState, which picks a skeleton animation from the nest's level and from whether it has,
 * or just had, a cat. That memory lives in two sets keyed by item id, next to a map of effect
 * objects, and gameOver empties all three. Mission updates take a separate path: each collected
 * cat is flown from its cell to the mission icon and reported by the flight's callback.
 */
#include "battle/elements/hatchers/ElementCatNestControl.h"

#include <fmt/format.h>

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/flight/CurveAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/components/MeshRenderer.h"

using namespace MatchThree;

namespace {

constexpr int32_t kHitSound = 66;
constexpr int32_t kCatAppearSound = 391;
constexpr int32_t kCatCollectSound = 392;

platform::SkeletonPlayer* nestSkeleton(platform::GameObject* object) {
    auto* skeleton = object ? object->GetComponentInChildren<platform::SkeletonPlayer>(true) : nullptr;
    return skeleton && skeleton->valid() ? skeleton : nullptr;
}

void showChild(platform::GameObject* object, const char* name, bool shown) {
    if (platform::GameObject* child = object->FindChild(name)) child->SetActive(shown);
}

}  // namespace

// level is the level after the change. A match that leaves level 2 plays "3_2", or "3_2_qiu" with
// a cat; resting there plays "breath_2". The appearing animation has the cat suffix whatever
// withCat says.
std::string ElementCatNestControl::AnimationName(CatNestState state, int32_t level, bool withCat) {
    const char* cat = withCat ? "_qiu" : "";
    switch (state) {
        case CatNestState::CatAppear: return fmt::format("in_{0}_qiu", level);
        case CatNestState::Match: return fmt::format("{0}_{1}{2}", level + 1, level, cat);
        case CatNestState::Breath: break;
    }
    return fmt::format("breath_{0}{1}", level, cat);
}

platform::GameObject* ElementCatNestControl::create(const std::shared_ptr<ItemBase>& item) {
    const auto* nest = dynamic_cast<const ItemCatNest*>(item.get());
    if (!nest) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(SkeletonType::CatNest));
    if (!object) return nullptr;
    // Puts back the mesh and the effect that the last hit in OnItemMatch switches over, since the
    // object comes from a pool.
    showChild(object, "mesh_cn", true);
    showChild(object, "effect", false);
    if (auto* renderer = object->GetComponentInChildren<platform::MeshRenderer>(true))
        renderer->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::ChocolateMachine));
    SetCatNestState(object, *nest, CatNestState::Breath);
    return object;
}

void ElementCatNestControl::SetCatNestState(platform::GameObject* object, const ItemCatNest& nest, CatNestState state,
                                            std::function<void()> onComplete) {
    if (!object) return;
    const uint64_t id = nest.ObjUUID();
    if (!effects.contains(id)) effects[id] = platform::ObjectRef<platform::GameObject>(object->FindChild("effect"));
    const int32_t level = nest.ItemLevel();
    const bool hasCat = nest.ExistCat;
    // Both flags are read before the sets change below, as they describe the nest before this
    // call.
    const bool hadFootprint = nestOfCatFootprint.contains(id);
    const bool hadCat = nestWithCatHistory.contains(id);
    if (hasCat) {
        nestWithCatHistory.insert(id);
        nestOfCatFootprint.insert(id);
    } else {
        nestWithCatHistory.erase(id);
    }
    // When the cat has just gone, hadCat keeps the cat version for this one animation; the id was
    // erased above, so the next call uses the plain one.
    const std::string animation = AnimationName(state, level, hasCat || hadCat);
    // The footprint outlasts the cat, so a nest that has already shown one stays silent when
    // another appears. Sounds and bookkeeping come before the skeleton check and do not depend on
    // it.
    if (state == CatNestState::CatAppear && !hadFootprint) BattleSounds::Play(kCatAppearSound);
    if (state == CatNestState::Match) BattleSounds::Play(kHitSound);
    platform::SkeletonPlayer* skeleton = nestSkeleton(object);
    if (!skeleton) return;
    skeleton->state().SetEmptyAnimation(0, 0.0f);
    // Only the breathing animation loops.
    const platform::TrackEntryPtr entry = skeleton->state().SetAnimation(0, animation, state == CatNestState::Breath);
    if (!onComplete || !entry) return;
    // The flag is shared, so even copies of the handler run onComplete once between them.
    auto called = std::make_shared<bool>(false);
    entry->Complete.Add(skeleton, [called, onComplete = std::move(onComplete)](platform::TrackEntry&) {
        if (std::exchange(*called, true)) return;
        onComplete();
    });
}

// Above level 0 a hit only changes the animation. At 0 the nest is released and removed when the
// match animation completes.
void ElementCatNestControl::OnItemMatch(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    const auto* nest = dynamic_cast<const ItemCatNest*>(item.get());
    if (!object || !nest) return;
    if (curLevel > 0) {
        SetCatNestState(object, *nest, CatNestState::Match);
        return;
    }
    const uint64_t id = nest->ObjUUID();
    SetCatNestState(object, *nest, CatNestState::Match, [spawn = SpawnedRef(object), id] {
        spawn.Release();
        if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(id);
    });
    // Done after SetCatNestState, which is what fills effects for this id.
    showChild(object, "mesh_cn", false);
    if (const auto effect = effects.find(id); effect != effects.end())
        if (platform::GameObject* shown = effect->second.Get()) shown->SetActive(true);
    // Must follow SetCatNestState too, because that call inserts the id again if the nest still
    // has a cat.
    nestOfCatFootprint.erase(id);
}

ElementCatNestControl::ElementCatNestControl() {
    on<&ElementCatNestControl::catAppears>(Msg_CatAppear);
    on<&ElementCatNestControl::catsCollected>(Msg_MissionUpdate);
    onHitObject<&ElementCatNestControl::OnItemMatch>(ItemType_CatNest);
}

void ElementCatNestControl::catAppears(const MsgCatAppear& appear) {
    if (appear.itemCatNest)
        SetCatNestState(BattleManager::getInstance()->getElementObject(appear.itemCatNest->ObjUUID()), *appear.itemCatNest, CatNestState::CatAppear);
}

void ElementCatNestControl::catsCollected(const MsgMissionUpdate& update) {
    for (const auto& record : update.recordList) {
        if (!record) continue;
        for (const MissionUnit& unit : record->missionUnitList) {
            if (unit.missionType != Mission_Cat) continue;
            // One flight and one sound per unit, so two cats in the same update give two of each,
            // starting from their own cells.
            CollectMissionTarget(BattleCoordinate::GetPosition(unit.column, unit.row));
            BattleSounds::Play(kCatCollectSound);
        }
    }
}

void ElementCatNestControl::CollectMissionTarget(platform::Vector3 from) {
    BattleManager* battle = BattleManager::getInstance();
    const GameDirector* director = GameDirector::getInstanceIfExists();
    // Without a cat mission there is no icon to fly to.
    if (!battle || !director || !director->getMissionProgress().contains(Mission_Cat)) return;
    if (battle->m_battleType == static_cast<int32_t>(BattleType::nightmare)) return;  // the nightmare flights report it
    BattlePoolManager& pool = BattlePoolManager::getInstance();
    platform::GameObject* cat = pool.spwanFrame(static_cast<int32_t>(FrameType::CatCollect));
    if (!cat) return;
    const platform::Vector3 target = battle->GetLuaBattleActions().GetMissionTargetPosition(Mission_Cat);
    CurveAnimation::CollectMissionTarget(cat, from, target, [spawn = SpawnedRef(cat)] {
        // The battle is looked up again because it may have ended while the cat was flying; the
        // spawned cat is released either way.
        if (BattleManager* current = BattleManager::getInstance()) current->ReportMission(Mission_Cat, 1);
        spawn.Release();
    }, 0.0f);
}

// Drops everything remembered by id, so a nest in the next game that reuses an id does not inherit
// a cat, a footprint or an old effect object.
void ElementCatNestControl::gameOver() {
    nestWithCatHistory.clear();
    nestOfCatFootprint.clear();
    effects.clear();
}
