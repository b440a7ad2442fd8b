#pragma once
// What both drop models share: how many special drop kinds the refill still owes the board, and
// what a spawner creates when it drops a new piece.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BaseControl.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/foundation/Pieces.h"

namespace MatchThree {

class ItemPiecesCreate;

class DropControlBase : public BaseControl {
public:
    explicit DropControlBase(std::shared_ptr<MatchDataPool> level);

    void initData() override;

    virtual void piecesStartingMove(const std::shared_ptr<Pieces>& /*pieces*/, const CoordinateInt& /*moveDirection*/) {}
    virtual void piecesIntoDropping(const std::shared_ptr<Pieces>& /*pieces*/, DropType /*dropType*/, bool /*transDrop*/,
                                    bool /*checkFollowBefore*/) {}

    void updateRemainDropNum();
    int32_t calculateRemainDropNum(DropElementTypeEnum dropType, MyElement elementType) const;
    int32_t getRemainDropNum(DropElementTypeEnum dropType) const;
    void decreaseRemainDropNum(DropElementTypeEnum dropType);
    bool checkCreateElement(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType, int32_t& createLevel);
    bool getCreateElementLevel(int32_t posEncode, DropElementTypeEnum dropType, int32_t& createLevel) const;
    int32_t getCreateElementInterval(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType) const;
    bool isDropElementHadToMax(const ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType) const;
    // Creates one piece at each spawner, serving them in random order.
    void piecesCreateNew(std::vector<std::shared_ptr<ItemPiecesCreate>> piecesCreateList);
    // The same, taking the spawners out of a list the caller keeps (left empty).
    void serveSpawners(std::vector<std::shared_ptr<ItemPiecesCreate>>& piecesCreateList);

    // Whether a piece on the board is still dropping (both models' completion test). No walk while
    // no block of the thread drops (the drop state is a counted field).
    bool anyPieceDropping() const {
        if (!decltype(Pieces::DropState)::anyAwayFromRest()) return false;
        for (int32_t c = MatchDataPool::S_StartColumn; c <= MatchDataPool::S_EndColumn; ++c) {
            for (int32_t r = MatchDataPool::S_StartRow; r <= MatchDataPool::S_EndRow; ++r) {
                const auto& pieces = board().piecesInCell(c, r);
                if (pieces && pieces->DropState != DropState_None) return true;
            }
        }
        return false;
    }

    // The cell tests both drop models share: may the cell take a piece now, may pieces pass it.
    // Inline: the drop walks ask them for most open cells of every frame.
    bool isNeedFillColumnRow(int32_t column, int32_t row) const {
        const MatchDataPool& level = board();
        // The common answer (the cell holds a piece) comes first, read in place.
        if (!level.isValidColumnRow(column, row) || level.piecesInCell(column, row)) return false;
        return emptyCellNeedsFill(column, row);
    }
    // The rest of isNeedFillColumnRow, for a cell on the board known to hold no piece (a walk that
    // has just read that need not read it again).
    bool emptyCellNeedsFill(int32_t column, int32_t row) const {
        const MatchDataPool& level = board();
        if (level.isUnderCurtain(column, row) || !level._tiles(column, row)) return false;
        // Only layered elements occupy a cell.
        if (MatchItem::anyLayeredItem()) {
            const auto& items = level._items(column, row);
            if (items && items->isHaveOccupyTerrain()) return false;
        }
        return !level.getExistStateAtColumnRow(column, row, ChessBoardState_ForbidFill);
    }
    bool isCouldPassPieces(int32_t column, int32_t row) const {
        const MatchDataPool& level = board();
        if (!level.isValidColumnRow(column, row) || level.isUnderCurtain(column, row) || !level._tiles(column, row)) return false;
        // Only layered elements occupy a cell or hold its piece.
        if (!MatchItem::anyLayeredItem()) return true;
        const auto& items = level._items(column, row);
        return !(items && (items->isHaveOccupyTerrain() || items->isHaveForbidPiecesDrop()));
    }

    std::shared_ptr<MatchDataPool> _level;
    // The level for reading: its grids read through it count no write.
    const MatchDataPool& board() const { return *_level; }
    int32_t DropVersionCode = 1;
    float moveOverWaitTime = 0.0f;
    OrderedMap<DropElementTypeEnum, int32_t> remainDropCreateElementNum;
    std::vector<DropElementTypeEnum> existDropInfoElementList;
    std::vector<DropElementTypeEnum> recordCreatedDropElement;

private:
    void createOnePieces(ItemPiecesCreate& spawner);
};

}  // namespace MatchThree
