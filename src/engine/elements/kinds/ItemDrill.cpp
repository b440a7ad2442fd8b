/*
 * Sets up one cell of a drill: the direction is turned into a unit step, and the cell is then tied
 * to its reality through ItemMultiLink.
 */
#include "engine/elements/kinds/ItemDrill.h"

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"

namespace MatchThree {

namespace {
CoordinateInt unitStepOf(DirectionTypeEnum directionType) {
    switch (directionType) {
        case Direction_Top:
            return MatchDefine::CoorDirection_Top;
        case Direction_Right:
            return MatchDefine::CoorDirection_Right;
        case Direction_Down:
            return MatchDefine::CoorDirection_Bottom;
        case Direction_Left:
            return MatchDefine::CoorDirection_Left;
        default:
            return CoordinateInt(0, 0);
    }
}
}  // namespace

// Direction is worked out from the parameter, not from the DirectionType member, so it does not
// depend on the order in which members are initialised.
ItemDrill::ItemDrill(const std::shared_ptr<ItemDrill>& reality, DirectionTypeEnum directionType, PiecesType collectType,
                     int32_t collectCount, int32_t collectSort)
    : ItemMultiLink(ItemType_Drill, 1),
      DirectionType(directionType),
      Direction(unitStepOf(directionType)),
      CollectType(collectType),
      CollectCount(collectCount),
      CollectSort(collectSort) {
    // No square corner applies to a drill. With a null reality this object keeps its own level and
    // state.
    joinElement(Ele_Drill, reality, SquareCorner_None);
}

float ItemDrill::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemDrill; }

}  // namespace MatchThree
