#pragma once
// The one shape of the element view controllers: a per-battle singleton on the engine's bus that
// gives an engine element its scene object and answers the engine's messages about its kinds.
// Which messages a view answers is data: each view lists its routes (a message type and its
// handler, a hit route also the element kind) when it is made, and the shared receiver checks
// once that the battle is listening (not fast-forwarding its end) and hands each message, as its
// own class, to the routes of its type.
//
// Until a kind gets its own art and animations its view is the plain sprite form: the shared
// sprite object, named after the kind, dressed with the kind's sprite for the element's level
// (the sprite object's own look when the art is missing) and the kind's sorting order; a hit
// that leaves level 0 or less gives the object back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleManager.h"
#include "battle/view/BattleManagerBase.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/SpawnedRef.h"
#include "engine/elements/kinds/ElementEnums.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/core/Object.h"

namespace MatchThree {
class ItemBase;
class MsgBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

// One element kind a view draws: its item kind, the object name, the sprite prefix (the level
// follows it) and its sorting order.
struct ElementViewKind {
    MatchThree::ItemTypeEnum kind;
    const char* name;
    const char* spritePrefix;
    BattleOrderInLayer order;
};

// The current battle while its views follow the engine; null without one and during the
// end-of-level fast-forward, when the element views show nothing.
inline BattleManager* ListeningBattle() {
    BattleManager* battle = BattleManager::getInstance();
    return battle && !battle->IsSkipBalance ? battle : nullptr;
}

// One message a view answers: its type, for a hit the element kind, and the handler that gets
// the message as its own class.
template <typename T>
struct MsgRoute {
    MatchThree::MsgDispatchType type;
    MatchThree::ItemTypeEnum kind;
    void (*handle)(T& view, const std::shared_ptr<MatchThree::MsgBase>& msg, MatchThree::ItemTypeEnum kind);
};

namespace MsgRoutes {

// What a handler takes: the message class (by reference, or shared when the view keeps it).
template <typename Handler>
struct HandlerOf;
template <typename C, typename M>
struct HandlerOf<void (C::*)(const M&)> {
    using View = C;
    static void Call(C& view, void (C::*handler)(const M&), const std::shared_ptr<MatchThree::MsgBase>& msg) {
        if (const auto* typed = dynamic_cast<const M*>(msg.get())) (view.*handler)(*typed);
    }
};
template <typename C, typename M>
struct HandlerOf<void (C::*)(const std::shared_ptr<const M>&)> {
    using View = C;
    static void Call(C& view, void (C::*handler)(const std::shared_ptr<const M>&), const std::shared_ptr<MatchThree::MsgBase>& msg) {
        if (const auto typed = std::dynamic_pointer_cast<const M>(msg)) (view.*handler)(typed);
    }
};

// A copy of the hit item when the message is a hit on an element of the kind: the engine empties
// the message after the post.
inline std::shared_ptr<MatchThree::ItemBase> HitOn(const std::shared_ptr<MatchThree::MsgBase>& msg, MatchThree::ItemTypeEnum kind) {
    const auto* hit = dynamic_cast<const MatchThree::MsgItemMatch*>(msg.get());
    return hit && hit->matchItem && hit->matchItem->ItemType == kind ? hit->matchItem : nullptr;
}

}  // namespace MsgRoutes

template <typename T, bool OnBus = true>
class ElementViewControl : public BattleController<T, OnBus> {
public:
    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) final {
        if (!ListeningBattle()) return;
        // A handler may end the battle, which drops this view: it stays until the routes are done.
        const std::shared_ptr<T> keep = T::currentInstance();
        for (const MsgRoute<T>& route : routes)
            if (route.type == type) route.handle(static_cast<T&>(*this), msg, route.kind);
    }

protected:
    // The view answers messages of the type with Handler (a member taking the message class).
    template <auto Handler>
    void on(MatchThree::MsgDispatchType type) {
        routes.push_back({type, MatchThree::ItemType_None, [](T& view, const std::shared_ptr<MatchThree::MsgBase>& msg, MatchThree::ItemTypeEnum) {
                              using Of = MsgRoutes::HandlerOf<decltype(Handler)>;
                              Of::Call(static_cast<typename Of::View&>(view), Handler, msg);
                          }});
    }
    // The view answers hits on elements of the kind with Handler(item).
    template <auto Handler>
    void onHit(MatchThree::ItemTypeEnum kind) {
        routes.push_back({MatchThree::Msg_ItemMatch, kind, [](T& view, const std::shared_ptr<MatchThree::MsgBase>& msg, MatchThree::ItemTypeEnum hitKind) {
                              if (const auto item = MsgRoutes::HitOn(msg, hitKind)) (view.*Handler)(item);
                          }});
    }
    // The view answers hits on elements of the kind that have a scene object with
    // Handler(object, item, level).
    template <auto Handler>
    void onHitObject(MatchThree::ItemTypeEnum kind) {
        routes.push_back({MatchThree::Msg_ItemMatch, kind, [](T& view, const std::shared_ptr<MatchThree::MsgBase>& msg, MatchThree::ItemTypeEnum hitKind) {
                              const auto item = MsgRoutes::HitOn(msg, hitKind);
                              if (platform::GameObject* object = item ? BattleManager::getInstance()->getElementObject(item->ObjUUID()) : nullptr)
                                  (view.*Handler)(object, item, item->ItemLevel());
                          }});
    }

private:
    std::vector<MsgRoute<T>> routes;
};

class ElementSpriteView {
public:
    explicit ElementSpriteView(std::vector<ElementViewKind> kinds);
    virtual ~ElementSpriteView() = default;

    // A dressed object for the item, not parented, placed or in the element map; null for a
    // kind this view does not draw, the linked cells of a multi-cell element, or without a pool.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, int32_t level) const;
    // A hit on an element of this view; a kind with its own hit replaces it.
    virtual void clear(const MatchThree::ItemBase& item);
    const std::vector<ElementViewKind>& viewKinds() const { return kinds; }

protected:
    const ElementViewKind* kindOf(MatchThree::ItemTypeEnum kind) const;

private:
    std::vector<ElementViewKind> kinds;
};

// A view in the plain sprite form: hits on its kinds go to clear.
template <typename T>
class SpriteElementControl : public ElementViewControl<T>, public ElementSpriteView {
public:
    explicit SpriteElementControl(std::vector<ElementViewKind> kinds) : ElementSpriteView(std::move(kinds)) {
        for (const ElementViewKind& kind : viewKinds()) this->template onHit<&SpriteElementControl::hitOnKind>(kind.kind);
    }

private:
    void hitOnKind(const std::shared_ptr<MatchThree::ItemBase>& item) { clear(*item); }
};
