/*
 * Advances falling pieces once per update and then looks for empty cells that can start new falls.
 * A piece takes its destination cell on the board as soon as a fall begins, so Column and Row name
 * where it is heading while CurrentPos catches up. Pieces in flight sit in normalDropList, except
 * those passing a portal: these hang on the exit's TransmitingPieces until checkTransmitEnd hands
 * them over. Motion runs before the search, so cells freed by moving pieces can be refilled in the
 * same update, and a fall started there first moves in the next one.
 */
#include "engine/turn/DropControl.h"

#include <algorithm>
#include <cmath>

#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree {

namespace {

// A piece in a match is left alone here: updateFixedPiecesDrop ends its fall, piecesCouldDropDown
// refuses it a new one, and moved lists leave it out.
bool inMatchState(const BlockBase& block) { return block.MatchState != MatchState_None; }

bool isDropping(const BlockBase& block) { return block.DropState == DropState_Dropping; }

}  // namespace

// The code 1 makes createOnePieces in the base class start new pieces through piecesIntoDropping
// instead of piecesStartingMove.
DropControl::DropControl(std::shared_ptr<MatchDataPool> level) : DropControlBase(std::move(level)) { DropVersionCode = 1; }

DropControl::~DropControl() { _level.reset(); }

// Needs the static column and row totals to be set already, since the grid is sized from them. The
// max with 0 keeps a negative total from turning into a huge unsigned size.
void DropControl::initData() {
    _needSlantDrop.assign(static_cast<std::size_t>(std::max(MatchDataPool::TotalNumColumns, 0)),
                          std::vector<bool>(static_cast<std::size_t>(std::max(MatchDataPool::TotalNumRows, 0)), true));
    DropControlBase::initData();
}

void DropControl::update(float dTime) {
    // While the lock holds, nothing advances, not even the wait counted down in updatePiecesDrop,
    // and handleComplete reports false.
    if (_level->isGlobalDropLocked()) return;
    updatePiecesDrop(dTime);
    if (auto* director = GameDirector::getInstanceIfExists()) director->updatePiecesMoveComplete();
    checkPiecesDrop();
    postPiecesDrop(newCreateNeedDropList);
    newCreateNeedDropList.clear();
}

// Tells whether the board has come to rest: unlocked, no piece dropping, and the pause after the
// last landing used up. The wait is a float reduced by dTime and may end slightly above or below
// zero, hence a small threshold instead of a test for zero.
bool DropControl::handleComplete() {
    if (_level->isGlobalDropLocked() || moveOverWaitTime > 0.001f) return false;
    return !anyPieceDropping();
}

void DropControl::postPiecesDrop(std::vector<PiecesPtr>& list) {
    if (list.empty()) return;
    ObjectCache& cache = ObjectCache::INS();
    const auto& msg = cache._MsgPiecesDrop;
    // Handed over, not copied: every caller is done with its list (and gets back the message's
    // emptied one, with its room).
    msg->piecesDropList.swap(list);
    // One cached message object serves every post, so it is reset as soon as postMsg returns;
    // otherwise the next swap would hand old pieces back to a caller's list.
    MsgDispatch::getInstance().postMsg(Msg_PiecesDrop, cache._MsgPiecesDropAsBase);
    msg->Reset();
}

// ---------------------------------------------------------------- motion

void DropControl::updatePiecesDrop(float dTime) {
    // Moves portal pairs first, then the ordinary fallers, reports both in one message, and only
    // then retires what has finished.
    if (moveOverWaitTime > 0.0001f) moveOverWaitTime -= dTime;
    std::vector<PiecesPtr> moved;
    for (const auto& exit : portalExits()) {
        if (!exit->IsTransmiting) continue;
        const auto entrance = entranceOf(*exit);
        const PiecesPtr falling = exit->TransmitingPieces;
        const PiecesPtr copy = entrance ? entrance->TransmitingPieces : nullptr;
        if (!falling || !copy) continue;
        updateFixedPiecesDrop(falling, dTime);
        // The copy leaves the entrance downward while the piece enters the exit from above.
        const float offset = falling->CurrentPos.y - _level->pointForColumnRow(exit->Column, exit->Row).y;
        // The offset is how far the piece still is above the exit's centre, and the copy has
        // covered the rest of the tile. With tiles 80 high, an offset of 80 leaves the copy on the
        // entrance's centre, and an offset of 30 puts it 50 below, so the two pictures add up to
        // one continuous fall.
        const MatchVec2 entranceCentre = _level->pointForColumnRow(entrance->Column, entrance->Row);
        copy->CurrentPos = MatchVec2(entranceCentre.x, entranceCentre.y - (MatchConfig::Cof_TileHeight - offset));
        copy->SpeedY = falling->SpeedY;
        if (!inMatchState(*falling)) {
            moved.push_back(copy);
            moved.push_back(falling);
        }
    }
    const std::vector<PiecesPtr> falling = normalDropList;
    for (const auto& pieces : falling) {
        updateFixedPiecesDrop(pieces, dTime);
        if (!inMatchState(*pieces)) moved.push_back(pieces);
    }
    // Posted before the cleanup below, so a piece that landed in this step is still reported with
    // its final position.
    postPiecesDrop(moved);
    // Must follow the motion, which decides whether a piece has left its exit. A piece handed over
    // here is still dropping, so the erase below keeps it, and it moves as an ordinary one from
    // the next update on.
    checkTransmitEnd();
    // DropType is cleared here and not at the moment of landing. The spacing code and
    // checkSlantDrop look at DropType alone, so a stale value would make a resting piece count as
    // one in motion.
    std::erase_if(normalDropList, [](const PiecesPtr& pieces) {
        if (pieces->DropState != DropState_None) return false;
        pieces->DropType = DropType_None;
        pieces->SpeedX = 0.0f;
        pieces->SpeedY = 0.0f;
        return true;
    });
}

// Snaps the piece to its cell's centre, removing any overshoot. Each landing restarts the shared
// wait, so handleComplete measures its pause from the latest one. DropType and the speeds are left
// for the cleanup in updatePiecesDrop.
void DropControl::stopPieces(Pieces& pieces) {
    pieces.DropState = DropState_None;
    moveOverWaitTime = MatchConfig::Cof_Time_DropOverDelay;
    pieces.CurrentPos = _level->pointForColumnRow(pieces.Column, pieces.Row);
}

// Moves one piece by one step towards its cell. On arrival it either stops or claims the next cell
// below and falls on without a pause; at most one new cell is claimed per call.
void DropControl::updateFixedPiecesDrop(const PiecesPtr& pieces, float dTime) {
    if (!isDropping(*pieces)) return;
    // The fall ends where the piece hangs: no snap to the cell and no restart of the landing wait.
    if (inMatchState(*pieces)) {
        pieces->DropState = DropState_None;
        return;
    }
    // SpeedX and SpeedY are distances per call. The diagonal one is a rate times dTime, while for
    // a straight fall dTime scales only the growth of the speed.
    const float slant = MatchConfig::Cof_SlantDropSpeed * dTime;
    switch (pieces->DropType) {
        case DropType_Vertical:
            pieces->SpeedX = 0.0f;
            if (pieces->SpeedY > -MatchConfig::Cof_VerticalDropMaxSpeed) {
                // Downward speeds are negative, so max picks the slower one and caps the fall. At
                // -10 with a growth of 3 and a limit of 12, the sum -13 becomes -12.
                pieces->SpeedY = std::max(pieces->SpeedY - MatchConfig::Cof_VerticalDropSpeedUp * dTime,
                                          -MatchConfig::Cof_VerticalDropMaxSpeed);
            }
            break;
        case DropType_SlantRight:
        case DropType_SlantLeft:
            pieces->SpeedX = pieces->DropType == DropType_SlantRight ? slant : -slant;
            // Height over width gives the slope between two diagonal neighbours, so both axes
            // reach the target together. With a slant of 4 on tiles 80 wide and 90 high, the piece
            // drops 4.5 per step.
            pieces->SpeedY = -slant * MatchConfig::Cof_TileHeight / MatchConfig::Cof_TileWidth;
            break;
        default: return;
    }
    const MatchVec2 target = _level->pointForColumnRow(pieces->Column, pieces->Row);
    float x = pieces->CurrentPos.x;
    float y = pieces->CurrentPos.y;
    // Stays false for a straight fall, whose x already equals the target's, so there only the
    // height decides. For a slide, reaching the target on either axis is enough, which absorbs
    // rounding differences between the two.
    bool arrivedX = false;
    if (target.x > x) {
        x += pieces->SpeedX;
        arrivedX = x >= target.x;
    } else if (target.x < x) {
        x += pieces->SpeedX;
        arrivedX = x <= target.x;
    }
    // A piece already at or below its target height counts as arrived without another vertical
    // step.
    bool arrived = true;
    if (y > target.y) {
        y += pieces->SpeedY;
        arrived = arrivedX || y <= target.y;
    }
    const bool vertical = pieces->DropType == DropType_Vertical;
    if (!arrived) {
        pieces->CurrentPos = MatchVec2(x, y);
        if (vertical) fixedVecticalDropPosAndSpeed(pieces);
        return;
    }
    const bool fillBelow = isNeedFillColumnRow(pieces->Column, pieces->Row - 1);
    if (!vertical) {
        if (!fillBelow) return stopPieces(*pieces);
        // The slide turns into a straight fall: x snaps to the new column, while y and SpeedY are
        // kept, so the next step accelerates from the sliding speed and no jump shows.
        movePiecesDownOneRow(pieces);
        pieces->DropType = DropType_Vertical;
        pieces->CurrentPos = MatchVec2(target.x, y);
        fixedVecticalDropPosAndSpeed(pieces);
        return;
    }
    if (!fillBelow || fenceBelow(pieces->Column, pieces->Row)) return stopPieces(*pieces);
    // The position reached is kept, overshoot included, because snapping to the centre of a cell
    // that is only passed would make the fall stutter.
    movePiecesDownOneRow(pieces);
    pieces->CurrentPos = MatchVec2(x, y);
    fixedVecticalDropPosAndSpeed(pieces);
}

// Keeps a straight faller at least about one tile behind the one ahead of it. It only pushes the
// follower up and never pulls it down, so wider gaps stay as they are.
void DropControl::fixedVecticalDropPosAndSpeed(const PiecesPtr& pieces) {
    if (pieces->DropType != DropType_Vertical) return;
    PiecesPtr leader;
    const auto& cell = _level->_items(pieces->Column, pieces->Row);
    if (cell) {
        // A copy leaving through an entrance in this cell goes ahead of the follower. It has no
        // place on the board, so it must be found through the portal item, and it takes precedence
        // over the piece in the row below.
        for (const auto& item : cell->getOtherOrderItemList()) {
            const auto entrance = std::dynamic_pointer_cast<ItemTransmit>(item);
            if (entrance && entrance->ElementType() == Ele_Transmit_In && entrance->IsTransmiting) leader = entrance->TransmitingPieces;
        }
    }
    if (!leader && pieces->Row > 0) leader = _level->getPiecesWithPos(pieces->Column, pieces->Row - 1);
    if (!leader || leader->DropType != DropType_Vertical) return;
    const float top = leader->CurrentPos.y + MatchConfig::Cof_TileHeight;
    // Overlaps of up to 1 unit are tolerated. With the leader at 100 and tiles 80 high, a follower
    // at 170 is raised to 180 and takes the leader's speed, while one at 179.5 is left alone.
    if (pieces->CurrentPos.y < top && top - pieces->CurrentPos.y > 1.0f) {
        pieces->CurrentPos.y = top;
        pieces->SpeedY = leader->SpeedY;
    }
}

// Expects the caller to have put the piece in its destination cell already, since Column and Row
// are read as the target from here on.
void DropControl::piecesIntoDropping(const PiecesPtr& pieces, DropType dropType, bool transDrop, bool checkFollowBefore) {
    pieces->DropState = DropState_Dropping;
    pieces->DropType = dropType;
    if (dropType == DropType_Vertical) {
        pieces->SpeedX = 0.0f;
        pieces->SpeedY = transDrop ? -MatchConfig::Cof_TransDropSpeedStart : -MatchConfig::Cof_VerticalDropSpeedStart;
        // A portal fall stays out of this list because updatePiecesDrop already moves it through
        // its exit; in both places it would move twice per step.
        if (!transDrop) normalDropList.push_back(pieces);
    } else {
        // Zero is enough for a slide: updateFixedPiecesDrop sets both of its speeds anew in each
        // step.
        pieces->SpeedX = 0.0f;
        pieces->SpeedY = 0.0f;
        normalDropList.push_back(pieces);
    }
    newCreateNeedDropList.push_back(pieces);
    if (!checkFollowBefore || pieces->Row < 2) return;
    const auto below = _level->getPiecesWithPos(pieces->Column, pieces->Row - 1);
    if (!below || below->DropType != DropType_Vertical || !isDropping(*below)) return;
    // A new piece falls one tile behind the piece under it.
    pieces->SpeedY = below->SpeedY;
    pieces->CurrentPos = MatchVec2(below->CurrentPos.x, below->CurrentPos.y + MatchConfig::Cof_TileHeight);
}

// ---------------------------------------------------------------- new falls, creation and slides

void DropControl::movePiecesDownOneRow(const PiecesPtr& pieces) {
    // The cell below must be empty, or its occupant would be lost from the board, so callers test
    // isNeedFillColumnRow first. They also pass a pointer of their own: a reference to the board
    // slot would be emptied by this reset. CurrentPos is not touched.
    _level->_chessBoard(pieces->Column, pieces->Row).reset();
    pieces->Row -= 1;
    _level->_chessBoard(pieces->Column, pieces->Row) = pieces;
}

bool DropControl::fenceBelow(int32_t column, int32_t row) const {
    return _level->ExistFenceThisRound && _level->checkItemFenceExist(column, row, MatchDefine::CoorDirection_Bottom);
}

// The order sets who may claim an empty cell: portals, then the piece straight above, then
// spawners, and diagonal slides only for what is still empty.
void DropControl::checkPiecesDrop() {
    checkTransmitDrop();
    for (int32_t column = MatchDataPool::S_StartColumn; column <= MatchDataPool::S_EndColumn; ++column) {
        // Rows upward: a whole column above a gap starts falling in the same step.
        for (int32_t row = MatchDataPool::S_StartRow; row + 1 <= MatchDataPool::S_EndRow; ++row) {
            // With a gap in row 2 and free pieces in rows 3 to 5, row 2 pulls down 3, row 3 then
            // pulls 4 and row 4 pulls 5. Row 5 ends up empty, ready for the spawner pass below.
            // Going downwards, only the piece next to the gap would start.
            if (!isNeedFillColumnRow(column, row)) continue;
            const auto above = _level->getPiecesWithPos(column, row + 1);
            if (!piecesCouldDropDown(above) || fenceBelow(column, row + 1)) continue;
            movePiecesDownOneRow(above);
            piecesIntoDropping(above, DropType_Vertical, false, false);
        }
    }
    checkPiecesCreate();
    for (int32_t column = MatchDataPool::S_StartColumn; column <= MatchDataPool::S_EndColumn; ++column) {
        // endRow is the last blocked row seen. A block in row 5 with nothing blocked under it
        // calls checkSlantDrop with 5 and -1, which looks at rows 4 down to 0. The row past the
        // top gives the highest stretch a chance to be closed too.
        int32_t endRow = -1;
        for (int32_t row = MatchDataPool::S_StartRow; row <= MatchDataPool::S_EndRow + 1; ++row) {
            if (isCouldPassPieces(column, row) && !fenceBelow(column, row)) continue;
            checkSlantDrop(column, row, endRow);
            endRow = row;
        }
    }
    // The marks hold for a single search; left false, they would keep those cells from taking
    // slides in later steps.
    for (auto& column : _needSlantDrop) std::fill(column.begin(), column.end(), true);
}

// A spawner works only when its own cell needs filling and the cell above lets nothing through;
// otherwise that cell is fed from above. The spawners go out as one batch, because the owed counts
// are worked out once per batch.
void DropControl::checkPiecesCreate() {
    const auto* spawners = _level->getElementList(Ele_PiecesCreate);
    if (!spawners) return;
    std::vector<std::shared_ptr<ItemPiecesCreate>> creating;
    for (const auto& block : *spawners) {
        auto spawner = std::dynamic_pointer_cast<ItemPiecesCreate>(block);
        if (!spawner || !isNeedFillColumnRow(spawner->Column, spawner->Row)) continue;
        if (!isCouldPassPieces(spawner->Column, spawner->Row + 1)) creating.push_back(std::move(spawner));
    }
    if (!creating.empty()) piecesCreateNew(std::move(creating));
}

// A diagonal step can be seen as two straight ones around either corner, and one open way is
// enough. From (4,5) to the cell (3,4), d is (1,1). The way over (3,5) crosses the neighbour's
// left side and the cell's top; the way over (4,4) crosses the neighbour's bottom and the cell's
// right side.
bool DropControl::slantPathFenced(const CoordinateInt& cell, const CoordinateInt& neighbour) const {
    if (!_level->ExistFenceThisRound) return false;
    const CoordinateInt d(neighbour.column - cell.column, neighbour.row - cell.row);
    const bool throughRowCorner = _level->checkItemFenceExist(neighbour.column, neighbour.row, CoordinateInt(-d.column, 0)) ||
                                  _level->checkItemFenceExist(cell.column, cell.row, CoordinateInt(0, d.row));
    const bool throughColumnCorner = _level->checkItemFenceExist(neighbour.column, neighbour.row, CoordinateInt(0, -d.row)) ||
                                     _level->checkItemFenceExist(cell.column, cell.row, CoordinateInt(d.column, 0));
    return throughRowCorner && throughColumnCorner;
}

// Searches the stretch between two blocked rows from its top downwards and starts at most one
// slide. An occupied or otherwise unsuitable cell ends the search, while a cell that merely finds
// no source passes it on to the next one down.
void DropControl::checkSlantDrop(int32_t column, int32_t startRow, int32_t endRow) {
    for (int32_t row = startRow - 1; row >= endRow + 1; --row) {
        if (!_level->isValidColumnRow(column, row)) return;
        if (_level->getPiecesWithPos(column, row) || !_needSlantDrop[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] ||
            _level->getExistStateAtColumnRow(column, row, ChessBoardState_ForbidFill))
            return;
        const auto& items = _level->_items(column, row);
        // The spawner supplies this cell, so no slide may take it.
        if (items && items->isHavePiecesCreate()) return;
        if (items && items->isHaveTransmitOut()) {
            for (const auto& item : items->getOtherOrderItemList()) {
                const auto exit = std::dynamic_pointer_cast<ItemTransmit>(item);
                if (!exit || exit->ElementType() != Ele_Transmit_Out) continue;
                // A piece waiting at the entrance will come through the portal, so the cell is
                // kept for it.
                if (_level->getPiecesWithPos(exit->PartnerColumn, exit->PartnerRow) &&
                    isCouldPassPieces(exit->PartnerColumn, exit->PartnerRow))
                    return;
            }
        }
        // The previous occupant is still close to the cell.
        const float centreY = _level->pointForColumnRow(column, row).y;
        // Position and DropType together identify a piece that came from this cell: one at the
        // lower right counts only if it slides right. With a gap setting of 40 and the centre at
        // 300, a leaver at 270 still blocks the cell and one at 250 no longer does.
        const std::pair<CoordinateInt, DropType> leavers[] = {{{column, row - 1}, DropType_Vertical},
                                                              {{column + 1, row - 1}, DropType_SlantRight},
                                                              {{column - 1, row - 1}, DropType_SlantLeft}};
        for (const auto& [cell, type] : leavers) {
            if (!_level->isValidColumnRow(cell.column, cell.row)) continue;
            const auto occupant = _level->getPiecesWithPos(cell.column, cell.row);
            if (occupant && occupant->DropType == type &&
                std::fabs(occupant->CurrentPos.y - centreY) < MatchConfig::Cof_SlantDropGapWithNeighbor)
                return;
        }
        const std::pair<CoordinateInt, DropType> sources[] = {{{column + 1, row + 1}, DropType_SlantLeft},
                                                              {{column - 1, row + 1}, DropType_SlantRight}};
        const CoordinateInt target(column, row);
        for (const auto& [from, type] : sources) {
            // A fenced or immovable source is skipped rather than ending the search, so the other
            // side still gets its turn.
            if (!_level->isValidColumnRow(from.column, from.row) || slantPathFenced(target, from)) continue;
            const auto pieces = _level->getPiecesWithPos(from.column, from.row);
            if (!piecesCouldDropDown(pieces)) continue;
            // Board slots and the piece's own coordinates change together. CurrentPos stays at the
            // old cell, which is where the slide begins.
            _level->_chessBoard(from.column, from.row).reset();
            _level->_chessBoard(column, row) = pieces;
            pieces->Column = column;
            pieces->Row = row;
            // The cell just left takes no slide during the rest of this search, so one pass cannot
            // keep refilling it from the side.
            _needSlantDrop[static_cast<std::size_t>(from.column)][static_cast<std::size_t>(from.row)] = false;
            piecesIntoDropping(pieces, type, false, false);
            return;
        }
    }
}

// ---------------------------------------------------------------- portals

std::vector<std::shared_ptr<ItemTransmit>> DropControl::portalExits() const {
    std::vector<std::shared_ptr<ItemTransmit>> exits;
    if (const auto* records = _level->getElementList(Ele_Transmit_Out)) {
        for (const auto& block : *records) {
            if (auto exit = std::dynamic_pointer_cast<ItemTransmit>(block)) exits.push_back(std::move(exit));
        }
    }
    return exits;
}

// Gives null when the partner position is off the board, its cell holds no items, or none of them
// is an entrance, so callers have to test the result.
std::shared_ptr<ItemTransmit> DropControl::entranceOf(const ItemTransmit& exit) const {
    if (!_level->isValidColumnRow(exit.PartnerColumn, exit.PartnerRow)) return nullptr;
    const auto& items = _level->_items(exit.PartnerColumn, exit.PartnerRow);
    if (!items) return nullptr;
    for (const auto& item : items->getOtherOrderItemList()) {
        auto entrance = std::dynamic_pointer_cast<ItemTransmit>(item);
        if (entrance && entrance->ElementType() == Ele_Transmit_In) return entrance;
    }
    return nullptr;
}

// Puts the waiting piece into the exit cell at once and leaves a stand-alone copy to play the
// departure at the entrance. A pair carries one piece at a time, as an entrance still busy is
// skipped.
void DropControl::checkTransmitDrop() {
    for (const auto& exit : portalExits()) {
        const auto entrance = entranceOf(*exit);
        if (!entrance || !isNeedFillColumnRow(exit->Column, exit->Row) || entrance->IsTransmiting) continue;
        const auto pieces = _level->getPiecesWithPos(entrance->Column, entrance->Row);
        if (!piecesCouldDropDown(pieces)) continue;
        _level->_chessBoard(entrance->Column, entrance->Row).reset();
        _level->_chessBoard(exit->Column, exit->Row) = pieces;
        pieces->Column = exit->Column;
        pieces->Row = exit->Row;
        const MatchVec2 exitCentre = _level->pointForColumnRow(exit->Column, exit->Row);
        // Starting one tile above the exit's centre gives the piece exactly one tile to fall, the
        // distance updatePiecesDrop mirrors on the copy.
        pieces->CurrentPos = MatchVec2(exitCentre.x, exitCentre.y + MatchConfig::Cof_TileHeight);
        piecesIntoDropping(pieces, DropType_Vertical, true, false);
        exit->TransmitingPieces = pieces;

        auto copy = std::make_shared<Pieces>();
        // Coordinates of -1 tie the copy to no cell; it is never entered on the board and is
        // reached only through the entrance and transmitCopyList.
        copy->Column = -1;
        copy->Row = -1;
        copy->CurrentPos = _level->pointForColumnRow(entrance->Column, entrance->Row);
        copy->PiecesType = pieces->PiecesType;
        copy->changePiecesEffect(pieces->getEffectType());
        copy->changePiecesLevel(pieces->ItemLevel());
        // Read after piecesIntoDropping has set them, so the copy starts with the same state and
        // speed as the piece.
        copy->DropState = pieces->DropState;
        copy->DropType = pieces->DropType;
        copy->SpeedY = pieces->SpeedY;
        entrance->TransmitingPieces = copy;
        newCreateNeedDropList.push_back(copy);
        _level->transmitCopyList.push_back(copy);

        const auto& entranceItems = _level->_items(entrance->Column, entrance->Row);
        const auto top = entranceItems ? entranceItems->getTopOrderItem() : nullptr;
        // An item riding on the piece has to show at both ends as well: the real one goes with the
        // exit and a copy with the entrance. This covers a fly or an ice box attached to this very
        // piece; for other items no copy is made.
        if (top && top->isAttachPieces() && !inMatchState(*top)) {
            std::shared_ptr<ItemBase> itemCopy;
            if (const auto fly = std::dynamic_pointer_cast<ItemFly>(top); fly && fly->AttachPieces == pieces) {
                auto flyCopy = std::make_shared<ItemFly>(fly->ItemLevel());
                flyCopy->AttachPieces = copy;
                itemCopy = flyCopy;
            } else if (const auto iceBox = std::dynamic_pointer_cast<ItemIceBox>(top); iceBox && iceBox->AttachPieces == pieces) {
                auto iceBoxCopy = std::make_shared<ItemIceBox>(iceBox->ItemLevel());
                iceBoxCopy->AttachPieces = copy;
                itemCopy = iceBoxCopy;
            }
            if (itemCopy) {
                exit->addTransmitingItem(top);
                itemCopy->Column = copy->Column;
                itemCopy->Row = copy->Row;
                itemCopy->CurrentPos = copy->CurrentPos;
                entrance->addTransmitingItem(itemCopy);
                _level->transmitCopyList.push_back(itemCopy);
            }
        }
        exit->IsTransmiting = true;
        entrance->IsTransmiting = true;
    }
}

void DropControl::checkTransmitEnd() {
    auto& copies = _level->transmitCopyList;
    // Announces the end of a copy by its id and removes it from the level's list. A block that is
    // not in the list is still announced.
    auto forget = [&copies](const std::shared_ptr<BlockBase>& block) {
        MsgDispatch::getInstance().postMsg(Msg_TransmitOver, std::make_shared<MsgBase>(Msg_TransmitOver, block->ObjUUID()));
        const auto it = std::find(copies.begin(), copies.end(), block);
        if (it != copies.end()) copies.erase(it);
    };
    for (const auto& exit : portalExits()) {
        if (!exit->IsTransmiting) continue;
        const auto entrance = entranceOf(*exit);
        const PiecesPtr falling = exit->TransmitingPieces;
        // The passage is over once the piece has stopped, entered a match, or moved on to another
        // cell.
        const bool stillInExit = falling && isDropping(*falling) && falling->Column == exit->Column && falling->Row == exit->Row;
        if (stillInExit) continue;
        if (entrance && entrance->TransmitingPieces) forget(entrance->TransmitingPieces);
        if (entrance) {
            // The items must be announced before the lists are cleared, since afterwards their ids
            // could not be reached.
            for (const auto& item : entrance->getAllTransmitingItem()) forget(item);
            entrance->TransmitingPieces.reset();
            entrance->clearTransmitingItems();
            entrance->IsTransmiting = false;
        }
        exit->TransmitingPieces.reset();
        exit->clearTransmitingItems();
        exit->IsTransmiting = false;
        // From here it falls as an ordinary piece.
        if (falling && isDropping(*falling)) normalDropList.push_back(falling);
    }
}

// ---------------------------------------------------------------- tests

bool DropControl::piecesCouldDropDown(const PiecesPtr& pieces) const {
    // The null test comes first, which lets callers pass a board lookup straight in. A piece
    // already dropping is refused, so no fall is started twice.
    if (!pieces || isDropping(*pieces) || inMatchState(*pieces) || pieces->BeInCombining || pieces->isMoveLocked()) return false;
    const auto& items = _level->_items(pieces->Column, pieces->Row);
    if (items && items->isHaveForbidPiecesDrop()) return false;
    return !_level->isUnderCurtain(pieces->Column, pieces->Row);
}

}  // namespace MatchThree
