/*
 * Tests one piece or one cell for skills choosing targets; a null piece or a cell without a stack
 * answers false.
 */
#include "engine/elements/skills/SkillBoardScan.h"

#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/Pieces.h"

namespace MatchThree {

bool isSkillPlainPieces(const Pieces* pieces) {
    return pieces && pieces->isBaseColorTypePieces() && pieces->EffectType() == PiecesEffect_None;
}

bool isSkillEffectPieces(const Pieces* pieces) {
    if (!pieces) return false;
    // Listing the effects by name keeps others, such as chameleon or gift, out of the class.
    switch (pieces->EffectType()) {
        case PiecesEffect_Fish:
        case PiecesEffect_Vertical:
        case PiecesEffect_Horizontal:
        case PiecesEffect_Bomb:
        case PiecesEffect_Color: return true;
        default: return false;
    }
}

bool isCellOpenForSkillItem(MatchDataPool& level, int32_t column, int32_t row, bool allowPiecesSlotItem, bool needTile) {
    const MatchItem* stack = cellItems(level, column, row);
    if (!stack || stack->isHaveTopOrderItem()) return false;
    // With allowPiecesSlotItem true an occupied Pieces slot is tolerated, but a Top element still
    // refuses the cell.
    if (!allowPiecesSlotItem && stack->isHavePiecesOrderItem()) return false;
    if (stack->isHaveFixedItem(Ele_Marshmallow_Lump) || stack->isHaveFixedItem(Ele_PiecesCreate)) return false;
    if (!level.isMatchValidAtColumnRow(column, row)) return false;
    return !needTile || level._tiles(column, row) != nullptr;
}

}  // namespace MatchThree
