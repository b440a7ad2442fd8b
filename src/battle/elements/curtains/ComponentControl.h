#pragma once
// The controller shape of the element kinds drawn by a component on a pooled template (curtains,
// drills, collection creators): the components by element id, their creation, and the clear that
// gives the object back once the component's way out has played. Collectors (curtains, drills)
// add the flight of matched pieces into them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "battle/elements/ElementViewControl.h"
#include "battle/elements/curtains/CollectorFlight.h"
#include "battle/view/BattleManagerBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

// The steps of the controllers below that need the battle's own headers.
namespace ComponentControlSupport {
void LogError(const std::string& line);
platform::GameObject* ElementObject(uint64_t id);
platform::GameObject* Spawn(int32_t key);
// Back to the pool and out of the element map.
void GiveBack(platform::GameObject* object, uint64_t id);
}  // namespace ComponentControlSupport

// TSelf names its kind in its log lines with kKindName.
template <typename TSelf, typename TComponent, bool OnBus>
class ComponentControl : public ElementViewControl<TSelf, OnBus> {
public:
    // The clear callback of every component: the object goes back and leaves the element map.
    void OnItemClear(TComponent* component, const std::shared_ptr<MatchThree::ItemBase>&) {
        const uint64_t id = uuidOf(component);
        if (id == 0) {
            ComponentControlSupport::LogError(std::string(TSelf::kKindName) + " could not found when be clear");
            return;
        }
        components.erase(id);
        ComponentControlSupport::GiveBack(component->gameObject(), id);
    }
    // The id the component shows, 0 when it is not one of this controller's.
    uint64_t uuidOf(const TComponent* component) const {
        for (const auto& [id, entry] : components)
            if (component && entry.Get() == component) return id;
        return 0;
    }
    void gameOver() override { components.clear(); }

protected:
    TComponent* find(uint64_t id) const {
        const auto found = components.find(id);
        return found == components.end() ? nullptr : found->second.Get();
    }
    // Spawns the template of the pool key, sorts and sets up its component for the item and keeps
    // it; the object without a component when the template has none.
    platform::GameObject* createComponent(const std::shared_ptr<MatchThree::ItemBase>& item, uint64_t id, int32_t key, int32_t order) {
        platform::GameObject* object = ComponentControlSupport::Spawn(key);
        auto* component = object ? object->GetComponent<TComponent>() : nullptr;
        if (!component) return object;
        component->SetSortingOrder(order);
        component->SetupItem(object, item, [](TComponent* cleared, const std::shared_ptr<MatchThree::ItemBase>& clearedItem) {
            if (const auto control = TSelf::currentInstance()) control->OnItemClear(cleared, clearedItem);
        });
        components[id] = platform::ObjectRef<TComponent>(component);
        return object;
    }

    std::unordered_map<uint64_t, platform::ObjectRef<TComponent>> components;
};

// A curtain or a drill: matched pieces of its colour fly into it, and once it has its count it
// calls the engine back (TSelf::CallDirector).
template <typename TSelf, typename TComponent>
class CollectorControl : public ComponentControl<TSelf, TComponent, false> {
public:
    // The call back into the engine goes through here; a test may watch it with engineCall (which
    // then forwards to the engine itself).
    static void CallEngine(uint64_t id) {
        if (const auto control = TSelf::currentInstance(); control && control->engineCall)
            control->engineCall(id);
        else
            TSelf::CallDirector(id);
    }
    std::function<void(uint64_t id)> engineCall;

    // Flies one matched piece into the target and counts it when it lands; called by the match
    // animations for a piece the engine counted for this target.
    void CollectPieces(uint64_t targetId, uint64_t piecesId, bool isCombineMatch, int32_t num) {
        TComponent* target = this->find(targetId);
        if (!target) {
            ComponentControlSupport::LogError(std::string(TSelf::kKindName) + ":" + std::to_string(targetId) + " invalid when collect matching pieces");
            return;
        }
        const SpawnedRef targetObject(ComponentControlSupport::ElementObject(targetId));
        CollectorFlight::Fly({target->GetScoreSlot(), target->GetCollectPiecesType(), target->GetCurve()}, piecesId, isCombineMatch, num,
                             [targetObject] {
                                 if (const auto control = TSelf::currentInstance()) control->OnPiecesCollect(targetObject.Get());
                             });
    }
    // Counts one landed piece on the target.
    void OnPiecesCollect(platform::GameObject* targetObject) {
        auto* target = targetObject ? targetObject->GetComponent<TComponent>() : nullptr;
        if (!target) return;
        static_cast<TSelf*>(this)->arrived(*target);
        target->OnItemMatch(nullptr, 0);
    }
    // Before a landed piece is counted; TSelf may hide it.
    void arrived(TComponent&) {}
};
