/*
 * Keeps flies and ice boxes on the cells of their pieces, moves flies at the end of a turn and
 * shifts board contents along conveyor chains. setItemsBeforeStart has to run first, since update
 * follows the AttachPieces links it sets. From then on the piece leads: a rider whose cell differs
 * from its piece's cell is moved there, so code that moves a rider must also give it a new piece.
 * The changes are made in the level data first and then posted as messages that carry the elements
 * concerned.
 */
#include "engine/elements/controls/ItemControl.h"

#include <algorithm>
#include <vector>

#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree {

namespace {

using PiecesPtr = std::shared_ptr<Pieces>;

// The piece a rider sits on; null for anything that does not ride.
PiecesPtr attachedPiecesOf(const std::shared_ptr<BlockBase>& block) {
    if (auto fly = std::dynamic_pointer_cast<ItemFly>(block)) return fly->AttachPieces;
    if (auto iceBox = std::dynamic_pointer_cast<ItemIceBox>(block)) return iceBox->AttachPieces;
    return nullptr;
}

void setAttachedPieces(const std::shared_ptr<BlockBase>& block, PiecesPtr pieces) {
    if (auto fly = std::dynamic_pointer_cast<ItemFly>(block))
        fly->AttachPieces = std::move(pieces);
    else if (auto iceBox = std::dynamic_pointer_cast<ItemIceBox>(block))
        iceBox->AttachPieces = std::move(pieces);
}

// Higher row first; within a row the lower column first.
bool topLeftFirst(const std::shared_ptr<BlockBase>& a, const std::shared_ptr<BlockBase>& b) {
    if (a->Row != b->Row) return a->Row > b->Row;
    return a->Column < b->Column;
}

template <typename T>
std::vector<std::shared_ptr<T>> recordedOf(MatchDataPool& level, MyElement type) {
    // The result is a separate list, so callers can move or create elements while looping over it
    // without disturbing their iteration when the level's record changes.
    std::vector<std::shared_ptr<T>> list;
    if (const auto* records = level.getElementList(type)) {
        for (const auto& block : *records)
            if (auto item = std::dynamic_pointer_cast<T>(block)) list.push_back(item);
    }
    return list;
}

void removeFromCell(MatchDataPool& level, const std::shared_ptr<ItemBase>& item) {
    // The cell is looked up by the item's own Column and Row, so this has to be called before
    // those change.
    if (!level._items.contains(item->Column, item->Row)) return;
    if (auto& cell = level._items(item->Column, item->Row)) cell->removeItem(item);
}

void postMessage(MsgDispatchType type, const std::shared_ptr<MsgBase>& message) {
    MsgDispatch::getInstance().postMsg(type, message);
}

}  // namespace

void ItemControl::setItemsBeforeStart() {
    setItemAttachWithPieces();
    processTransBoard();
}

void ItemControl::update(float dTime) { handleItemsChangeAfterDrop(dTime); }

void ItemControl::setItemAttachWithPieces() {
    for (const MyElement type : {Ele_Fly, Ele_IceBox}) {
        if (const auto* records = level->getElementList(type)) {
            // A rider on a cell without a piece may get a null link here;
            // updateItemAttachWithPieces then leaves it where it is.
            for (const auto& block : *records) setAttachedPieces(block, level->getPiecesWithPos(block->Column, block->Row));
        }
    }
}

// Finds the board that feeds each board, stores the link on the feeding board as TargetTransBoard,
// and works out which boards form a bend. The first recorded feeder wins when several target the
// same cell.
void ItemControl::processTransBoard() {
    const auto boards = recordedOf<ItemTransBoard>(*level, Ele_TransBoard);
    for (const auto& board : boards) {
        const CoordinateInt cell(board->Column, board->Row);
        const CoordinateInt fed(board->TransColumn, board->TransRow);
        CoordinateInt feeder(0, 0);
        for (const auto& other : boards) {
            if (other->TransColumn == cell.column && other->TransRow == cell.row) {
                other->TargetTransBoard = board;
                feeder = CoordinateInt(other->Column, other->Row);
                break;
            }
        }
        // A board whose target is not a neighbouring cell is marked as long distance and gets no
        // corner, though its feeder has already been linked above.
        if (!MatchDataPool::checkTwoPosAdjacent(cell, fed)) {
            board->TransLongDistance = true;
            continue;
        }
        // Only a bend needs a corner. With the board at (3,3), a feeder at (2,3) and a target at
        // (4,3) share row 3, so the board is straight and skipped; a target at (3,4) shares
        // neither column nor row with that feeder and goes on to the table.
        if (!MatchDataPool::checkTwoPosAdjacent(cell, feeder) || feeder.column == fed.column || feeder.row == fed.row)
            continue;
        const DirectionTypeEnum p = MatchDataPool::getDirectionWithTwoPos(cell, feeder);
        const DirectionTypeEnum s = MatchDataPool::getDirectionWithTwoPos(cell, fed);
        static constexpr struct {
            DirectionTypeEnum p;
            DirectionTypeEnum s;
            CornerTypeEnum corner;
        } kCorners[] = {
            {Direction_Right, Direction_Top, Corner_Right_Top}, {Direction_Right, Direction_Down, Corner_Right_Down},
            {Direction_Down, Direction_Right, Corner_Down_Right}, {Direction_Down, Direction_Left, Corner_Down_Left},
            {Direction_Left, Direction_Top, Corner_Left_Top},   {Direction_Left, Direction_Down, Corner_Left_Down},
            {Direction_Top, Direction_Right, Corner_Top_Right}, {Direction_Top, Direction_Left, Corner_Top_Left},
        };
        // The pair is ordered, feeder side first and target side second: Right then Top gives
        // Corner_Right_Top, while Top then Right gives Corner_Top_Right. A pair that is not in the
        // table leaves CornerType as it was.
        for (const auto& entry : kCorners)
            if (entry.p == p && entry.s == s) board->CornerType = entry.corner;
    }
}

bool ItemControl::updateItemAttachWithPieces(const std::shared_ptr<ItemBase>& item) {
    const PiecesPtr pieces = attachedPiecesOf(item);
    if (!pieces) return false;
    if (pieces->Column != item->Column || pieces->Row != item->Row) {
        // The rider leaves its old cell before it is added to the new one, because removeFromCell
        // relies on its old Column and Row.
        removeFromCell(*level, item);
        level->addItemAtColumnRow(item, pieces->Column, pieces->Row);
    }
    // Copied on every call, even when the cell is unchanged, so the rider keeps up with a piece
    // that is still moving between cells.
    item->CurrentPos = pieces->CurrentPos;
    return true;
}

void ItemControl::handleItemsChangeAfterDrop(float /*dTime*/) {
    // Gathered straight into the shared message: its list keeps its room from frame to frame.
    const auto& cache = ObjectCache::INS();
    auto& moved = cache._MsgItemMove->needMoveItemList;
    // The message object is reused and emptied here on each run, so a receiver that needs the
    // items for longer has to copy them.
    moved.clear();
    const auto follow = [&](const std::shared_ptr<BlockBase>& block) {
        auto item = std::dynamic_pointer_cast<ItemBase>(block);
        if (!item) return;
        updateItemAttachWithPieces(item);
        // Added whether or not the rider moved, and also when it has no piece: the result of
        // updateItemAttachWithPieces is not used.
        moved.push_back(item);
    };
    const auto followRecorded = [&](MyElement type) {
        if (const auto* records = level->getElementList(type))
            for (const auto& block : *records) follow(block);
    };
    // Two calls, not a loop over the kinds: with the kind known while compiling, each read finds
    // the record's place at once. This runs every matching frame.
    followRecorded(Ele_Fly);
    followRecorded(Ele_IceBox);
    // Copies in this list are followed as well as the recorded riders; null entries and other
    // kinds are passed over.
    for (const auto& copy : level->transmitCopyList) {
        if (copy && (copy->ElementType() == Ele_IceBox || copy->ElementType() == Ele_Fly)) follow(copy);
    }
    postMessage(Msg_ItemMove, cache._MsgItemMoveAsBase);
    cache._MsgItemMove->Reset();
}

bool ItemControl::checkTransBoard() {
    const auto boards = recordedOf<ItemTransBoard>(*level, Ele_TransBoard);
    if (boards.empty()) return false;
    // Each pass starts at the first board not yet marked. transBoardRunWithFixedBoard marks at
    // least that board, so the loop is sure to end.
    for (;;) {
        auto next = std::find_if(boards.begin(), boards.end(), [](const auto& board) { return !board->HadTransOver; });
        if (next == boards.end()) break;
        transBoardRunWithFixedBoard(*next);
    }
    // The marks serve a single run; left set, they would make the next call find no board to start
    // from.
    for (const auto& board : boards) board->HadTransOver = false;
    return true;
}

std::shared_ptr<ItemTransBoard> ItemControl::getTransBoardWithTarget(int32_t transColumn, int32_t transRow) const {
    // The list is built anew from the record on each call, so a lookup costs a pass over all
    // conveyor boards.
    for (const auto& board : recordedOf<ItemTransBoard>(*level, Ele_TransBoard))
        if (board->TransColumn == transColumn && board->TransRow == transRow) return board;
    return nullptr;
}

// Walks the chain against its direction, so each board is emptied before its feeder's content
// arrives and only the first content needs saving. In a ring where A feeds B, B feeds C and C
// feeds A, starting at A saves A's content, moves C's to A and B's to C, then puts the saved
// content on B.
void ItemControl::transBoardRunWithFixedBoard(const std::shared_ptr<ItemTransBoard>& firstTB) {
    const auto takeContent = [&](const std::shared_ptr<ItemTransBoard>& board, PiecesPtr& pieces,
                                 std::vector<std::shared_ptr<ItemBase>>& items) {
        // The piece is only read here and stays on the board, while the items are taken out of the
        // cell; the piece's old cell is cleared later in the loop.
        pieces = level->getPiecesWithPos(board->Column, board->Row);
        if (level->_items.contains(board->Column, board->Row))
            if (auto& cell = level->_items(board->Column, board->Row)) cell->removeAwayWithTransBoard(items);
    };
    PiecesPtr savedPieces;
    std::vector<std::shared_ptr<ItemBase>> savedItems;
    takeContent(firstTB, savedPieces, savedItems);
    // Marked at once: a chain whose first board has no feeding board still counts as run.
    firstTB->HadTransOver = true;
    auto to = firstTB;
    // An upper bound for the walk. A ring of three boards makes two moves and breaks at its third
    // lookup, when the feeder is the first board again.
    const auto recordCount = static_cast<std::size_t>(level->getElementCount(Ele_TransBoard));
    for (std::size_t step = 0; step < recordCount; ++step) {
        auto from = getTransBoardWithTarget(to->Column, to->Row);
        // An open chain ends at the board nobody feeds.
        if (!from || from == firstTB) break;
        from->HadTransOver = true;
        PiecesPtr pieces;
        std::vector<std::shared_ptr<ItemBase>> items;
        takeContent(from, pieces, items);
        level->addPiecesAtColumnRow(pieces, to->Column, to->Row);
        // The old cell is cleared only while it still holds the moved piece, so a different piece
        // found there is not removed.
        if (pieces && level->_chessBoard.contains(from->Column, from->Row) && level->_chessBoard(from->Column, from->Row) == pieces)
            level->_chessBoard(from->Column, from->Row).reset();
        level->addItemsAtColumnRow(items, to->Column, to->Row);
        postMessage(Msg_ItemTransBoard, std::make_shared<MsgItemTransBoard>(from, to, pieces, items));
        to = from;
    }
    // After the loop, to is the last board emptied. If the first board has no feeder, to is still
    // that board and the content returns to it.
    level->addPiecesAtColumnRow(savedPieces, to->Column, to->Row);
    level->addItemsAtColumnRow(savedItems, to->Column, to->Row);
    postMessage(Msg_ItemTransBoard, std::make_shared<MsgItemTransBoard>(firstTB, to, savedPieces, savedItems));
}

bool ItemControl::checkFlyEnableAtColumnRow(int32_t column, int32_t row) const {
    // Tested before anything is read from the cell, because the _items access below has no bounds
    // check of its own.
    if (!level->isMatchZoneColumnRow(column, row, true) || !level->isMatchValidAtColumnRow(column, row)) return false;
    const PiecesPtr pieces = level->getPiecesWithPos(column, row);
    if (!pieces || !pieces->isNormalOrColorPieces()) return false;
    const auto& cell = level->_items(column, row);
    return !(cell && cell->isHaveTopOrderItem());
}

// Draws one of the four direct neighbours that pass checkFlyEnableAtColumnRow, with equal chances
// if RandomInt is uniform. With none free it returns false and leaves enablePos untouched.
bool ItemControl::randomGetFlyEnbaleToPos(const std::shared_ptr<ItemFly>& itemFly, CoordinateInt& enablePos) {
    const int32_t c = itemFly->Column;
    const int32_t r = itemFly->Row;
    std::vector<CoordinateInt> free;
    for (const CoordinateInt& cell : {CoordinateInt(c, r + 1), CoordinateInt(c, r - 1), CoordinateInt(c - 1, r), CoordinateInt(c + 1, r)})
        if (checkFlyEnableAtColumnRow(cell.column, cell.row)) free.push_back(cell);
    if (free.empty()) return false;
    // With three free cells the bounds passed are 0 and 2, the first and last index; the empty
    // check above keeps the upper bound from becoming -1.
    enablePos = free[static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(free.size()) - 1))];
    return true;
}

bool ItemControl::checkFlyJump() {
    auto* records = level->getElementList(Ele_Fly);
    if (!records || records->empty()) return false;
    // Sorts the level's own record, so the new order outlasts this call. Each jump is applied
    // before the next fly looks for a target, which makes the order matter to the outcome.
    std::stable_sort(records->begin(), records->end(), topLeftFirst);
    std::vector<std::shared_ptr<ItemFly>> jumped;
    for (const auto& fly : recordedOf<ItemFly>(*level, Ele_Fly)) {
        // A fly marked NeedBreakDown does not jump; checkFlyBreakDown handles those.
        if (!level->isMatchZoneColumnRow(fly->Column, fly->Row, true) || !level->isMatchValidAtColumnRow(fly->Column, fly->Row) ||
            fly->NeedBreakDown)
            continue;
        CoordinateInt target;
        if (!randomGetFlyEnbaleToPos(fly, target)) continue;
        removeFromCell(*level, fly);
        level->addItemAtColumnRow(fly, target.column, target.row);
        // Without the new link, the next handleItemsChangeAfterDrop would pull the fly back to the
        // cell of its old piece.
        fly->AttachPieces = level->getPiecesWithPos(target.column, target.row);
        jumped.push_back(fly);
    }
    if (jumped.empty()) return false;
    postMessage(Msg_ItemFlyJump, std::make_shared<MsgItemFlyJump>(std::move(jumped)));
    return true;
}

bool ItemControl::checkFlyBreakDown() {
    // The marked flies are gathered before any split, so flies created below are not handled in
    // the same pass.
    std::vector<std::shared_ptr<ItemFly>> splitting;
    for (const auto& fly : recordedOf<ItemFly>(*level, Ele_Fly))
        if (fly->NeedBreakDown) splitting.push_back(fly);
    if (splitting.empty()) return false;
    std::stable_sort(splitting.begin(), splitting.end(), topLeftFirst);
    for (const auto& fly : splitting) {
        std::shared_ptr<ItemFly> created;
        CoordinateInt target;
        // With no free neighbour, created stays null and the message is posted with it; the fly
        // still loses its level. A level 2 fly with a free neighbour becomes level 1 and a new fly
        // appears beside it.
        if (randomGetFlyEnbaleToPos(fly, target))
            created = std::dynamic_pointer_cast<ItemFly>(level->createElementAtColumnRow(target.column, target.row, Ele_Fly, 1));
        fly->ItemLevel(fly->ItemLevel() - 1);
        fly->NeedBreakDown = false;
        postMessage(Msg_ItemFlyBreakDown, std::make_shared<MsgItemFlyBreakDown>(fly, created));
    }
    return true;
}

}  // namespace MatchThree
