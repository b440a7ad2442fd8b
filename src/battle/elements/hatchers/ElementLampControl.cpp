/*
 * Shows lamps as lit or dark through animator triggers and takes them off the board when a hit
 * brings them to level 0. The Lamp component owns the look: its sprites, its three effects and the
 * reset that makes a pooled object usable again. The control creates lamps, passes engine messages
 * on to the component and chooses how a finished lamp leaves: by a clear effect, at once, or by a
 * flight to the mission. The set of ids in flying, shared by these paths, stops a lamp that is
 * already leaving from being started a second time. Removal goes through removeLamp, which
 * releases the object and then drops its map entry.
 */
#include "battle/elements/hatchers/ElementLampControl.h"

#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/flight/MissionFlight.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/core/ComponentRegistry.h"

using namespace MatchThree;

namespace {

constexpr float kFlightScale = 0.8f;
constexpr int32_t kScaleFrames = 40;
// Seconds the clear effect gets before the lamp is removed.
constexpr float kClearTime = 1.0f;

// The value is of no interest: initializing it runs the registration during static initialization,
// under the name "Lamp".
const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::Lamp>("Lamp");
    return true;
}();

void setShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void setSpriteOrder(platform::GameObject* object, BattleOrderInLayer order) {
    if (object)
        if (auto* sprite = object->GetComponent<platform::SpriteRenderer>()) sprite->SetSortingOrder(static_cast<int32_t>(order));
}

// Gives the lamp back and takes it out of the element map, while the pool has not handed the
// object to someone else meanwhile.
void removeLamp(const SpawnedRef& lamp, uint64_t id) {
    // Read before the release, because it is compared with the map afterwards. The entry goes just
    // when it still points to this very object, so an id that has since been given another object
    // keeps it.
    platform::GameObject* object = lamp.Get();
    lamp.Release();
    if (BattleManager* battle = BattleManager::getInstance(); battle && object && battle->getElementObject(id) == object) battle->removeElementObject(id);
}

}  // namespace

namespace ElementItem {

void Lamp::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    ReadChildPath(fields, "on", onPath);
    ReadChildPath(fields, "off", offPath);
    ReadChildPath(fields, "onEffect", onEffectPath);
    ReadChildPath(fields, "offEffect", offEffectPath);
    ReadChildPath(fields, "clearEffect", clearEffectPath);
}

platform::Animator* Lamp::animator() const { return GetComponent<platform::Animator>(); }

// The sprites and the clear effect share the lamp's order, while the effects for turning on and
// off get the Drill order.
void Lamp::SetSortingOrder(int32_t) {
    setSpriteOrder(gameObject(), BattleOrderInLayer::Lamp);
    setSpriteOrder(OnGameObj(), BattleOrderInLayer::Lamp);
    setSpriteOrder(OffGameObj(), BattleOrderInLayer::Lamp);
    if (platform::GameObject* clear = ClearEffect()) BattleUtils::SetParticleSortingOrder(clear, static_cast<int32_t>(BattleOrderInLayer::Lamp));
    for (platform::GameObject* effect : {OnEffect(), OffEffect()})
        if (effect) BattleUtils::SetParticleSortingOrder(effect, static_cast<int32_t>(BattleOrderInLayer::Drill));
}

// Brings a reused lamp back to the dark look with no effect showing. Both sprite objects are
// switched on again because PlayClearEffect hides them, and the old callback is dropped so that it
// cannot outlive its item.
void Lamp::Reset() {
    onItemClear = nullptr;
    setShown(OnGameObj(), true);
    setShown(OffGameObj(), true);
    if (platform::Animator* lamp = animator()) lamp->Play("eff_element_lamp_change_off_anim");
    for (platform::GameObject* effect : {OnEffect(), OffEffect(), ClearEffect()}) setShown(effect, false);
}

void Lamp::SetupItem(platform::GameObject* itemGo, const std::shared_ptr<ItemBase>& item, ClearCallback callback) {
    // Must come before the callback is stored, since Reset clears onItemClear.
    Reset();
    onItemClear = std::move(callback);
    if (itemGo) itemGo->SetName("Lamp");
    // A null item counts as level 0 and so gives a dark lamp. Passing true for firstIn keeps a
    // newly placed lamp from playing a change effect.
    ShowLevel(item ? item->ItemLevel() : 0, true);
}

// Level 1 is the one lit level; 2, 0 and any other value turn the lamp dark.
void Lamp::ShowLevel(int32_t level, bool firstIn) {
    if (level == 1)
        ShowOnAni(firstIn);
    else
        ShowOffAni(firstIn);
}

// The animator takes the trigger's transition at once, so the lamp shows its new look in the
// frame that asked for it (a re-drawn lamp looks like a new one of that level).
void Lamp::trigger(const char* name) {
    if (platform::Animator* lamp = animator()) {
        lamp->SetTrigger(name);
        lamp->Update(0.0f);
    }
}

void Lamp::ShowOnAni(bool firstIn) {
    trigger("turn_on");
    if (!firstIn) PlayOnEffect();
}

void Lamp::ShowOffAni(bool firstIn) {
    trigger("turn_off");
    if (!firstIn) PlayOffEffect();
}

void Lamp::OnItemMatch(const std::shared_ptr<ItemBase>&, int32_t curLevel) { ShowLevel(curLevel, false); }

void Lamp::playEffect(platform::GameObject* effect) {
    // A null effect matches none of the present children, so the call then just hides all three.
    // The chosen effect is activated here, before its particle system is played below.
    for (platform::GameObject* each : {OnEffect(), OffEffect(), ClearEffect()}) setShown(each, each == effect);
    if (!effect) return;
    if (auto* system = effect->GetComponentInChildren<platform::ParticleSystem>(true)) {
        system->Simulate(0.0f, true, true);
        system->Play();
    }
}

void Lamp::PlayOnEffect() { playEffect(OnEffect()); }
void Lamp::PlayOffEffect() { playEffect(OffEffect()); }

// Hides both sprites so that the effect alone remains visible. They stay hidden until Reset runs
// for the next use of the object.
void Lamp::PlayClearEffect(platform::GameObject*) {
    setShown(OnGameObj(), false);
    setShown(OffGameObj(), false);
    playEffect(ClearEffect());
}

}  // namespace ElementItem

platform::GameObject* ElementLampControl::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spawnLamp();
    auto* lamp = object ? object->GetComponent<ElementItem::Lamp>() : nullptr;
    if (!lamp) {
        // An object without the Lamp component cannot be set up, so it goes back to the pool and
        // the caller gets null.
        BattlePoolManager::getInstance().despawnObject(object);
        return nullptr;
    }
    lamp->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::Lamp));
    // The component lives on a pooled object and keeps this callback, so it holds the control
    // weakly: it neither extends the control's life nor calls one that is gone.
    lamp->SetupItem(object, item, [self = std::weak_ptr<ElementLampControl>(currentInstance())](ElementItem::Lamp* component, const std::shared_ptr<ItemBase>& cleared) {
        if (const auto control = self.lock()) control->OnItemClear(component, cleared);
    });
    return object;
}

// Redraws an existing lamp for a level without the change effect; the callback given in create
// stays in place.
void ElementLampControl::viewObject(platform::GameObject* object, int32_t level) {
    if (!object) return;
    object->SetName("Lamp");
    if (auto* lamp = object->GetComponent<ElementItem::Lamp>()) lamp->ShowLevel(level, true);
}

ElementLampControl::ElementLampControl() : fly_time(0.8f), unitTime(0.016f) {
    on<&ElementLampControl::upgraded>(Msg_LampAutoUpgrade);
    onHitObject<&ElementLampControl::OnItemMatch>(ItemType_Lamp);
}

// Despite the message's name, the listed lamps go dark, with the effect and whatever level the
// item reports. Null items and lamps without an object are skipped.
void ElementLampControl::upgraded(const MsgLampAutoUpgrade& upgrade) {
    BattleManager* battle = BattleManager::getInstance();
    for (const auto& lamp : upgrade.itemLampUpgradeList)
        if (platform::GameObject* object = lamp ? battle->getElementObject(lamp->ObjUUID()) : nullptr)
            if (auto* component = object->GetComponent<ElementItem::Lamp>()) component->ShowOffAni(false);
}

void ElementLampControl::OnItemMatch(platform::GameObject* object, const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    auto* lamp = object ? object->GetComponent<ElementItem::Lamp>() : nullptr;
    if (!lamp || !item) return;
    // A lamp hit from 2 to 1 ends here: ShowLevel(1, false) lights it and plays the on effect.
    // Level 0 goes on to the removal paths.
    if (curLevel > 0) {
        lamp->OnItemMatch(item, curLevel);
        return;
    }
    const uint64_t id = item->ObjUUID();
    if (flying.contains(id)) return;  // already leaving
    const SpawnedRef spawn(object);
    const GameDirector* director = GameDirector::getInstanceIfExists();
    // The mission counts as present when the progress map has its key, whatever the value. Without
    // a director there is no lamp mission, and the clear effect is used.
    const bool lampMission = director && director->getMissionProgress().contains(Mission_Lamp);
    BattleManager* battle = BattleManager::getInstance();
    if (!lampMission) {
        // Marked before the delay starts, so a second report during the clear effect does not
        // begin another one.
        flying.insert(id);
        lamp->PlayClearEffect(object);
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            // Captures the spawn reference and the id but not the control, so the removal does not
            // depend on the control still existing.
            return tweens.delayedCall(kClearTime, [spawn, id] { removeLamp(spawn, id); }, true);
        });
    } else if (battle->m_battleType == static_cast<int32_t>(BattleType::nightmare)) {
        removeLamp(spawn, id);  // the nightmare flights report it
    } else {
        flying.insert(id);
        flyToMission(object, id);
    }
}

void ElementLampControl::flyToMission(platform::GameObject* object, uint64_t id) {
    BattleManager* battle = BattleManager::getInstance();
    const platform::Vector3 target = battle->GetLuaBattleActions().GetMissionTargetPosition(Mission_Lamp);
    platform::Vector3 start = object->transform().position();
    start.z = 0.0f;
    for (auto* sprite : object->GetComponentsInChildren<platform::SpriteRenderer>(true)) sprite->SetSortingOrder(1);
    // The shrink takes 40 frames of 0.016 s, which is 0.64 s, against 0.8 s for the flight.
    const MissionFlight::Shrink shrink{kFlightScale, 0.0f, kScaleFrames * unitTime};
    // Runs on landing: the mission is credited first, then the lamp is removed, and last its id is
    // freed in flying. The control is looked up again at that point, because the one that started
    // the flight may be gone.
    MissionFlight::Fly(object, {start, target, 0.0f, fly_time, shrink}, [id](const SpawnedRef& landed) {
        if (BattleManager* current = BattleManager::getInstance()) current->ReportMission(Mission_Lamp, 1);
        removeLamp(landed, id);
        if (const auto control = currentInstance()) control->flying.erase(id);
    });
}
