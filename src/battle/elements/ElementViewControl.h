#pragma once
// The shape every element view controller shares: a per-battle singleton (usually on the bus)
// that gives an engine element its scene object and re-dresses or removes it when the engine
// reports a hit on an element of its own kind.
//
// Until a kind gets its own art and animations its view is this plain sprite form: the shared
// sprite object, named after the kind, dressed with the kind's sprite for the element's level
// (the sprite object's own look when the art is missing) and the kind's sorting order; a hit
// that leaves level 0 or less gives the object back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleManagerBase.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/SpawnedRef.h"
#include "engine/elements/kinds/ElementEnums.h"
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

class ElementSpriteView {
public:
    // hitsHandled: false for the kinds that are on the bus without a handler.
    explicit ElementSpriteView(std::vector<ElementViewKind> kinds, bool hitsHandled = true);
    virtual ~ElementSpriteView() = default;

    // A dressed object for the item, not parented, placed or in the element map; null for a
    // kind this view does not draw, the linked cells of a multi-cell element, or without a pool.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, int32_t level) const;
    // A hit on an element of this view; a kind with its own hit replaces it.
    virtual void clear(const MatchThree::ItemBase& item);

protected:
    void onMessage(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg);
    const ElementViewKind* kindOf(MatchThree::ItemTypeEnum kind) const;

private:
    std::vector<ElementViewKind> kinds;
    bool hitsHandled;
};

template <typename T, bool OnBus = true>
class ElementViewControl : public BattleController<T, OnBus>, public ElementSpriteView {
public:
    using ElementSpriteView::ElementSpriteView;
    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override {
        onMessage(type, msg);
    }
};
