#pragma once
// The controller shape of the element kinds drawn by a template component: create spawns the
// kind's template, sorts it and sets its component up with the controller's clear callback; a hit
// on an element of the kind goes to its component; the clear callback gives the object back and
// takes the element out of the element map. A multi-cell element gets one object, at its real
// cell.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementItem.h"
#include "battle/elements/candies/ElementViewParts.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleManagerBase.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/core/GameObject.h"

namespace ElementParts {

// The order of the single-cell skeletal elements (popping candy, mail box, black candy).
constexpr int32_t kSkeletonElementOrder = -278;

// The component of its type on the object, added on the object's first use.
template <typename T>
T* ComponentOf(platform::GameObject* object) {
    if (!object) return nullptr;
    T* component = object->GetComponent<T>();
    return component ? component : object->AddComponent<T>();
}

}  // namespace ElementParts

// TComponent names its pool key (PoolKey) and the controller its kind and order.
template <typename TControl, typename TComponent, MatchThree::ItemTypeEnum Kind, int32_t Order>
class ElementComponentControl : public BattleController<TControl> {
public:
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item) {
        if (!item || item->ItemType != Kind) return nullptr;
        if (const auto* part = dynamic_cast<const MatchThree::ItemMultiLink*>(item.get()); part && !part->isReality()) return nullptr;
        platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(TComponent::PoolKey));
        auto* component = ElementParts::ComponentOf<TComponent>(object);
        if (!component) return nullptr;
        component->SetSortingOrder(Order);
        component->SetupItem(object, item, &TControl::ClearCallback);
        return object;
    }

    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override {
        if (ElementParts::IsSkipBalance() || type != MatchThree::Msg_ItemMatch) return;
        const auto* hit = dynamic_cast<const MatchThree::MsgItemMatch*>(msg.get());
        if (!hit || !hit->matchItem || hit->matchItem->ItemType != Kind) return;
        OnItemMatch(ObjectOf(hit->matchItem->ObjUUID()), hit->matchItem, hit->matchItem->ItemLevel());
    }

    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) {
        if (auto* component = object ? object->GetComponent<TComponent>() : nullptr) component->OnItemMatch(item, curLevel);
    }

    // The clear callback handed to every component of the kind.
    static void ClearCallback(TComponent* component, const std::shared_ptr<MatchThree::ItemBase>& item) {
        if (const auto current = TControl::currentInstance()) current->OnItemClear(component, item);
    }
    virtual void OnItemClear(TComponent* component, const std::shared_ptr<MatchThree::ItemBase>& item) {
        if (component) BattlePoolManager::getInstance().despawnObject(component->gameObject());
        if (BattleManager* battle = BattleManager::getInstance(); battle && item) battle->removeElementObject(item->ObjUUID());
    }

protected:
    static platform::GameObject* ObjectOf(uint64_t id) {
        BattleManager* battle = BattleManager::getInstance();
        return battle ? battle->getElementObject(id) : nullptr;
    }
};
