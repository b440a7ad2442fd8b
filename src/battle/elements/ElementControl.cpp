/*
 * Turns engine board objects into scene objects and clears up those whose board object has left.
 * Creation picks a controller by block type and then by kind, and remember files the result under
 * the element's id unless its view gives the object back itself. followBoard then walks that
 * record, looks each object up in the battle's element map and despawns, re-skins or skips it. The
 * caller has to enter a new object in the element map before the next followBoard, because an id
 * without a mapped object is taken as already given back and forgotten.
 */
#include "battle/elements/ElementControl.h"

#include <algorithm>
#include <vector>

#include "battle/elements/ElementControllers.h"
#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementProperty.h"
#include "battle/view/BattleManager.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"

using namespace MatchThree;

namespace {

// Expects a non-null item, which createElement has checked. A new kind needs a case here, and also
// one in viewOutlivesElement if its view despawns the object after an animation of its own. Jam is
// absent because it is made in the overload that takes a position, so through this switch it gives
// null.
platform::GameObject* createItem(const std::shared_ptr<ItemBase>& item) {
    switch (item->ItemType) {
        case ItemType_IceCake: return ElementIceCakeControl::getInstance()->create(item);
        case ItemType_Snow: return ElementSnowControl::getInstance()->create(item);
        case ItemType_Vine: return ElementVineControl::getInstance()->create(item);
        case ItemType_Transmit: return ElementDoorControl::getInstance()->create(item);
        case ItemType_Chocolate: return ElementChocolateControl::getInstance()->create(item);
        case ItemType_Egg: return ElementEggControl::getInstance()->create(item);
        case ItemType_ChocMachine: return ElementChocolateMachineControl::getInstance()->create(item);
        case ItemType_ColourStone: return ElementColorStoneControl::getInstance()->create(item);
        case ItemType_BearBottomIce: return ElementBearBottomIceControl::getInstance()->create(item);
        case ItemType_WhiteChoc: return ElementWhiteChocControl::getInstance()->create(item);
        case ItemType_JellyCake: return ElementJellyCakeControl::getInstance()->create(item);
        case ItemType_IceBrick: return ElementIceBrickControl::getInstance()->create(item);
        case ItemType_Marshmallow_Lump: return ElementMarshMallowControl::getInstance()->createLump(item);
        case ItemType_Marshmallow_Net: return ElementMarshMallowControl::getInstance()->createNet(item);
        case ItemType_PoppingCandy: return ElementPoppingCandyControl::getInstance()->create(item);
        case ItemType_Honey: return ElementHoneyControl::getInstance()->create(item);
        case ItemType_BearInHoney: return ElementHoneyBearControl::getInstance()->create(item);
        case ItemType_BlackCandy: return ElementBlackCandyControl::getInstance()->create(item);
        case ItemType_HardStone: return ElementHardStoneControl::getInstance()->create(item);
        case ItemType_Fence: return ElementFenceControl::getInstance()->create(item);
        case ItemType_Lamp: return ElementLampControl::getInstance()->create(item);
        case ItemType_FruitDish: return ElementFruitDishControl::getInstance()->create(item);
        case ItemType_Mushroom: return ElementMushRoomControl::getInstance()->create(item);
        case ItemType_IceBox: return ElementIceBoxControl::getInstance()->create(item);
        case ItemType_CatNest: return ElementCatNestControl::getInstance()->create(item);
        case ItemType_MailBox: return ElementMailboxControl::getInstance()->create(item);
        case ItemType_SafeBox: return ElementSafeBoxControl::getInstance()->create(item);
        case ItemType_Curtain: return ElementCurtainControl::getInstance()->create(item);
        case ItemType_Potion: return ElementPotionControl::getInstance()->create(item);
        case ItemType_CollectionCreator: return EelementCollectionCreatorControl::getInstance()->create(item);
        case ItemType_Drill: return ElementDrillControl::getInstance()->create(item);
        case ItemType_WoodBox: return ElementWoodBoxControl::getInstance()->create(item);
        case ItemType_CupHolder: return ElementCupHolderControl::getInstance()->create(item);
        case ItemType_Bowling: return ElementBowlingControl::getInstance()->create(item);
        default: return nullptr;  // kinds without a view of their own
    }
}

// A sprite piece whose engine piece now has another kind, effect or level.
void reskinIfChanged(platform::GameObject* object, const std::shared_ptr<Pieces>& pieces) {
    // The property component holds what the object currently shows, so comparing it with the
    // engine piece limits the sprite update to real changes, although this runs for each
    // remembered piece on every pass. An object without that component is left alone.
    const auto* property = object->GetComponent<ElementProperty>();
    if (!property || (property->PiecesType == pieces->PiecesType && property->EffectType == pieces->getEffectType() &&
                      property->Level == pieces->ItemLevel()))
        return;
    PiecesObjectControl::getInstance()->updatePiecesPropertyAndSprite(object, pieces);
}

bool isTransmitCopy(const MatchDataPool* level, uint64_t id) {
    // Copies in this list count as still present even when the director does not find their id,
    // which keeps followBoard from despawning them. Null entries are skipped.
    if (!level) return false;
    return std::any_of(level->transmitCopyList.begin(), level->transmitCopyList.end(),
                       [id](const auto& copy) { return copy && copy->ObjUUID() == id; });
}

// Kinds whose views give their objects back themselves, after the element has left the board: a
// freed bear flies to its icon, an emptied cup holder waits for its group to break, curtains,
// drills and collection creators play their opening, marshmallow its way out; vines, colour
// stones, safe boxes, cat nests, mushrooms and lamps play their clear or flight first, and an egg
// stays through its hatch.
bool viewOutlivesElement(const BlockBase& element) {
    // The block type has to be tested before the cast, since only item blocks are ItemBase
    // objects. Pieces therefore never outlive their element here.
    if (element.BlockType != Block_Item) return false;
    switch (static_cast<const ItemBase&>(element).ItemType) {
        case ItemType_BearInHoney:
        case ItemType_CupHolder:
        case ItemType_Curtain:
        case ItemType_Drill:
        case ItemType_CollectionCreator:
        case ItemType_Marshmallow_Lump:
        case ItemType_Marshmallow_Net:
        case ItemType_Vine:
        case ItemType_ColourStone:
        case ItemType_SafeBox:
        case ItemType_Egg:
        case ItemType_CatNest:
        case ItemType_Mushroom:
        case ItemType_Lamp: return true;
        default: return false;
    }
}

}  // namespace

platform::GameObject* ElementControl::remember(const std::shared_ptr<BlockBase>& element, platform::GameObject* object) {
    // The map holds a weak reference, so remembering an element does not keep it alive, and an
    // expired one tells followBoard that it is gone. A null object is not recorded, and making an
    // element again under the same id replaces its entry.
    if (object && !viewOutlivesElement(*element)) madeObjects[element->ObjUUID()] = element;
    return object;
}

platform::GameObject* ElementControl::createElement(const std::shared_ptr<BlockBase>& element) {
    if (!element) return nullptr;
    if (element->BlockType == Block_Item) {
        const auto item = std::static_pointer_cast<ItemBase>(element);
        return remember(element, createItem(item));
    }
    if (element->BlockType == Block_Pieces) {
        const auto pieces = std::static_pointer_cast<Pieces>(element);
        PiecesObjectControl& control = *PiecesObjectControl::getInstance();
        // Shells and coins are engine pieces but are built through CreatePiecesItem; other piece
        // types take the ordinary sprite form.
        const bool isItem = pieces->PiecesType == PiecesType_Shell || pieces->PiecesType == PiecesType_Coin;
        return remember(element, isItem ? control.CreatePiecesItem(pieces) : control.createSpritePieces(pieces));
    }
    return nullptr;
}

platform::GameObject* ElementControl::createElement(const std::shared_ptr<BlockBase>& element, platform::Vector3 position) {
    // This form serves items only: a piece gives null here and has to go through the overload
    // without a position.
    if (!element || element->BlockType != Block_Item) return nullptr;
    const auto item = std::static_pointer_cast<ItemBase>(element);
    if (item->ItemType == ItemType_CollectionHole) return nullptr;
    if (item->ItemType == ItemType_Jam) return remember(element, ElementJamControl::getInstance()->create(item, position));
    // Items other than holes and jam take the common path, which does its own remembering.
    return createElement(element);
}

void ElementControl::followBoard() {
    BattleManager* battle = BattleManager::getInstance();
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!battle || !director) return;
    const MatchDataPool* level = director->getLevel().get();
    // Ids are collected and erased after the loop, because erasing the current entry inside the
    // range-for would invalidate its iterator.
    std::vector<uint64_t> gone;
    for (const auto& [id, made] : madeObjects) {
        const auto element = made.lock();
        platform::GameObject* object = battle->getElementObject(id);
        if (!object) {
            gone.push_back(id);  // already given back by its view
            continue;
        }
        // An element component plays its clear and gives its object back through its clear callback.
        if (object->GetComponent<ElementItem::ElementImpl>()) continue;
        // An expired reference means the engine has dropped the element, whatever its kind. A live
        // piece has left when neither the director nor the transmit copies know its id; a live
        // item has left when its level is 0 or less, so a one-level item hit down to 0 is given
        // back on the next pass. The portal exception holds only while the element is alive.
        bool left = !element;
        if (element && element->BlockType == Block_Pieces)
            left = !director->getPiecesWithID(id) && !isTransmitCopy(level, id);
        else if (element)  // a portal end has no level and stays for the whole battle
            left = element->ItemLevel() <= 0 && static_cast<const ItemBase&>(*element).ItemType != ItemType_Transmit;
        // Pieces still on the board are checked for a new look; items are not, as their views
        // change it when they are hit.
        if (!left) {
            if (element && element->BlockType == Block_Pieces) reskinIfChanged(object, std::static_pointer_cast<Pieces>(element));
            continue;
        }
        // The object goes back to the pool and its map entry goes with it, so later lookups by
        // this id cannot reach an object the pool may hand out again. The piece control is then
        // told that any transmit under this id is over.
        BattlePoolManager::getInstance().despawnObject(object);
        battle->removeElementObject(id);
        PiecesObjectControl::getInstance()->OnPiecesTransmitOver(id);
        gone.push_back(id);
    }
    for (const uint64_t id : gone) madeObjects.erase(id);
}
