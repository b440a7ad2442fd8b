#pragma once
// The shape of the element views drawn by a pooled template with an element component: the view
// spawns the kind's template and lets the component show the item, forwards hits on its kind to
// the component, and gives the object back when the component reports its clear. The pool holds
// the template only when the level announced the kind; an element made later (by a monster
// skill) in a level without one is drawn in the plain sprite form instead, not left invisible.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementViewControl.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleManagerBase.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/core/GameObject.h"

// The current battle while its views follow the engine; null without one and during the
// end-of-level fast-forward, when the element views show nothing.
inline BattleManager* ListeningBattle() {
    BattleManager* battle = BattleManager::getInstance();
    return battle && !battle->IsSkipBalance ? battle : nullptr;
}

// The hit on an element of the kind that a message reports; null for any other message.
inline std::shared_ptr<MatchThree::ItemBase> HitOfKind(MatchThree::MsgDispatchType type, const MatchThree::MsgBase* msg, MatchThree::ItemTypeEnum kind) {
    if (type != MatchThree::Msg_ItemMatch) return nullptr;
    const auto* hit = dynamic_cast<const MatchThree::MsgItemMatch*>(msg);
    return hit && hit->matchItem && hit->matchItem->ItemType == kind ? hit->matchItem : nullptr;
}

template <typename T, typename TComponent, MatchThree::ItemTypeEnum Kind>
class ComponentKindControl : public BattleController<T> {
public:
    explicit ComponentKindControl(ElementViewKind plainForm) : plain({plainForm}) {}

    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override {
        BattleManager* battle = ListeningBattle();
        // A copy of the item: the engine empties the message after the post.
        const std::shared_ptr<MatchThree::ItemBase> item = battle ? HitOfKind(type, msg.get(), Kind) : nullptr;
        if (!item) return;
        platform::GameObject* object = battle->getElementObject(item->ObjUUID());
        if (object && !object->GetComponent<TComponent>())
            plain.clear(*item);
        else if (object)
            static_cast<T*>(this)->OnItemMatch(object, item, item->ItemLevel());
    }
    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) {
        if (TComponent* component = object ? object->GetComponent<TComponent>() : nullptr) component->OnItemMatch(item, curLevel);
    }
    void OnItemClear(TComponent* component, const std::shared_ptr<MatchThree::ItemBase>& item) {
        if (component) BattlePoolManager::getInstance().despawnObject(component->gameObject());
        if (BattleManager* battle = BattleManager::getInstance(); battle && item) battle->removeElementObject(item->ObjUUID());
    }

protected:
    // The kind's template from the pool, shown for the item by setup(component); the plain sprite
    // form when the pool has no such template.
    template <typename Setup>
    platform::GameObject* spawnOrPlain(platform::GameObject* spawned, const std::shared_ptr<MatchThree::ItemBase>& item, Setup setup) {
        if (!spawned) return plain.create(item);
        TComponent* component = componentOf(spawned);
        if (!component) return nullptr;
        setup(*component);
        return spawned;
    }
    // The component of a freshly spawned template; an object without one goes back at once.
    static TComponent* componentOf(platform::GameObject* object) {
        if (!object) return nullptr;
        TComponent* component = object->GetComponent<TComponent>();
        if (!component) BattlePoolManager::getInstance().despawnObject(object);
        return component;
    }
    auto clearCallback() {
        return [self = std::weak_ptr<T>(T::currentInstance())](TComponent* component, const std::shared_ptr<MatchThree::ItemBase>& item) {
            if (const auto control = self.lock()) control->OnItemClear(component, item);
        };
    }

private:
    ElementSpriteView plain;
};
