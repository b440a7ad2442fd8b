/*
 * Turns a portal item into a door object taken from the particle pool. create rejects items that
 * are not portals, picks the entry or exit effect, and hands the object to SetupDirection, which
 * asks the director which way the pieces flow on that cell. PlacementOf then converts the flow and
 * the kind of door into an offset and a rotation for the object's first child; the object itself
 * is not moved here.
 */
#include "battle/elements/dishes/Door.h"

#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

ElementDoorControl::Placement ElementDoorControl::PlacementOf(bool inDoor, int32_t flowColumn, int32_t flowRow) {
    const float halfWidth = MatchConfig::Cof_TileWidth / 2.0f, halfHeight = MatchConfig::Cof_TileHeight / 2.0f;
    // An entry sits on the edge the pieces leave through, an exit on the edge they come in by.
    const int32_t side = inDoor ? 1 : -1;
    // With flow (0, 1) an entry gets y = +halfHeight at 180 degrees, and an exit gets y =
    // -halfHeight at 0.
    if (flowColumn == 0 && flowRow == 1) return {{0.0f, side * halfHeight, 0.0f}, inDoor ? 180.0f : 0.0f};
    if (flowColumn == 0 && flowRow == -1) return {{0.0f, -side * halfHeight, 0.0f}, inDoor ? 0.0f : 180.0f};
    if (flowColumn == -1 && flowRow == 0) return {{-side * halfWidth, 0.0f, 0.0f}, 90.0f};
    if (flowColumn == 1 && flowRow == 0) return {{side * halfWidth, 0.0f, 0.0f}, -90.0f};
    // Any other flow, (0, 0) included, leaves the child centred and unturned.
    return {};
}

platform::GameObject* ElementDoorControl::create(const std::shared_ptr<ItemBase>& item) {
    const auto portal = std::dynamic_pointer_cast<ItemTransmit>(item);
    if (!portal) return nullptr;
    const ParticalType key = portal->TransmitType == TransmitType_In ? ParticalType::DoorIn : ParticalType::DoorOut;
    platform::GameObject* object = BattlePoolManager::getInstance().spwanPartical(static_cast<int32_t>(key));
    if (!object) return nullptr;
    object->SetName("Door");
    BattleUtils::SetParticleSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::Door));
    SetupDirection(*portal, object);
    // A portal hidden on the board still gets its object, only inactive.
    object->SetActive(portal->IsShowOnChessboard);
    return object;
}

void ElementDoorControl::SetupDirection(const ItemTransmit& portal, platform::GameObject* object) {
    platform::GameObject* child = object && object->childCount() > 0 ? object->GetChild(0) : nullptr;
    if (!child) return;
    // Cleared before the early return below, so a reused object cannot keep an earlier door's
    // placement when no flow can be read.
    child->transform().SetLocalPosition({});
    child->transform().SetLocalRotation(0.0f);
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director || (portal.TransmitType != TransmitType_In && portal.TransmitType != TransmitType_Out)) return;
    const CoordinateInt flow = director->getMoveDiretionAtTile(portal.Column, portal.Row);
    const Placement placement = PlacementOf(portal.TransmitType == TransmitType_In, flow.column, flow.row);
    child->transform().SetLocalPosition(placement.offset);
    child->transform().SetLocalRotation(placement.degrees);
}
