#pragma once
// The element views drawn by a pooled template with an element component: create spawns the
// kind's template (the component's PoolKey), sorts it and sets its component up with the clear
// callback; a hit on the kind goes to the component; the clear callback gives the object back
// and takes the element out of the element map. A multi-cell element gets one object, at its
// real cell. A kind with a plain form is drawn in the sprite form when the pool holds no
// template for it (an element a monster skill makes in a level that did not announce the kind),
// rather than left invisible.

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementViewControl.h"
#include "battle/elements/candies/ElementViewParts.h"
#include "battle/view/BattleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemMultiLink.h"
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

// TControl may replace OnItemMatch (the hit) and OnItemClear (the clear callback).
template <typename TControl, typename TComponent, MatchThree::ItemTypeEnum Kind, int32_t Order>
class ElementComponentControl : public ElementViewControl<TControl> {
public:
    explicit ElementComponentControl(std::optional<ElementViewKind> plainForm = std::nullopt) {
        if (plainForm) plain.emplace(std::vector<ElementViewKind>{*plainForm});
        this->template onHit<&ElementComponentControl::hit>(Kind);
    }

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item) {
        return createWith(item, [](TComponent&) {});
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
    // create, with extra set-up of the component after its sorting and SetupItem.
    template <typename Setup>
    platform::GameObject* createWith(const std::shared_ptr<MatchThree::ItemBase>& item, Setup extra) {
        if (!item || item->ItemType != Kind) return nullptr;
        if (const auto* part = dynamic_cast<const MatchThree::ItemMultiLink*>(item.get()); part && !part->isReality()) return nullptr;
        platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(TComponent::PoolKey));
        if (!object && plain) return plain->create(item);
        auto* component = ElementParts::ComponentOf<TComponent>(object);
        if (!component) return nullptr;
        component->SetSortingOrder(Order);
        component->SetupItem(object, item, &TControl::ClearCallback);
        extra(*component);
        return object;
    }
    static platform::GameObject* ObjectOf(uint64_t id) {
        BattleManager* battle = BattleManager::getInstance();
        return battle ? battle->getElementObject(id) : nullptr;
    }

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item) {
        platform::GameObject* object = ObjectOf(item->ObjUUID());
        if (object && plain && !object->GetComponent<TComponent>())
            plain->clear(*item);
        else
            static_cast<TControl*>(this)->OnItemMatch(object, item, item->ItemLevel());
    }

    std::optional<ElementSpriteView> plain;
};
