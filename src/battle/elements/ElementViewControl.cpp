/*
 * Draws elements as plain pooled sprites from a small table of kinds. create spawns, names,
 * dresses and sorts an object but does not enter it in the battle's element map; clear later finds
 * it there by the element's id and either re-dresses it or gives it back.
 */
#include "battle/elements/ElementViewControl.h"

#include "app/resources/SpriteMgr.h"

#include "battle/view/BattleManager.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace {

// The kind's sprite for the level; the object keeps its look when there is no such art.
void dress(platform::GameObject* object, const ElementViewKind& kind, int32_t level) {
    // The sprite name is the prefix followed by the level in decimal, so level 2 looks for the
    // prefix with 2 at its end.
    const std::string sprite = kind.spritePrefix + std::to_string(level);
    if (SpriteMgr::Instance().GetSpriteAtlasName(sprite)) BattleUtils::SetSprite(object, sprite);
}

}  // namespace

ElementSpriteView::ElementSpriteView(std::vector<ElementViewKind> kinds) : kinds(std::move(kinds)) {}

// The result points into this view's own table, so it must not be kept longer than the view.
const ElementViewKind* ElementSpriteView::kindOf(ItemTypeEnum kind) const {
    for (const auto& entry : kinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

platform::GameObject* ElementSpriteView::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    const ElementViewKind* kind = kindOf(item->ItemType);
    if (!kind) return nullptr;
    // A multi-cell element is drawn once, from its real cell.
    if (const auto* part = dynamic_cast<const ItemMultiLink*>(item.get()); part && !part->isReality()) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteElement();
    if (!object) return nullptr;
    object->SetName(kind->name);
    dress(object, *kind, item->ItemLevel());
    BattleUtils::SetSpriteSortingOrder(object, kind->order);
    return object;
}

void ElementSpriteView::viewObject(platform::GameObject* object, int32_t level) const {
    // Shows the first kind in the table on an object the caller supplies, without an engine item,
    // a spawn or any map entry.
    if (!object || kinds.empty()) return;
    const ElementViewKind& kind = kinds.front();
    object->SetName(kind.name);
    dress(object, kind, level);
    BattleUtils::SetSpriteSortingOrder(object, kind.order);
}

void ElementSpriteView::clear(const ItemBase& item) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* object = battle ? battle->getElementObject(item.ObjUUID()) : nullptr;
    const ElementViewKind* kind = kindOf(item.ItemType);
    if (!object || !kind) return;  // a hit on an element whose object is already gone
    // At level 0 or below the object is despawned and unmapped together, so a further hit finds no
    // object and returns above. A higher level just changes the sprite: a hit from 3 to 2 shows
    // the level 2 art if it exists.
    if (item.ItemLevel() <= 0) {
        BattlePoolManager::getInstance().despawnObject(object);
        battle->removeElementObject(item.ObjUUID());
        return;
    }
    dress(object, *kind, item.ItemLevel());
}
