/*
 * Finds the matches that possible swaps would make by performing each swap on the real grid,
 * building the chains and swapping back. handleMatchChainTips does this for the whole
 * possible-move list, keeps the best result in recordMatchSwap and recordMatchChain, and posts it.
 * Later requests post the same result until clearDataIntoMatch drops it, so that call has to come
 * before the board changes. tryGetMatchChainWithSwap uses the same chain builder without touching
 * the hint's records. The builder reuses chainShape as its working storage, so each search
 * overwrites the previous one.
 */
#include "engine/turn/SwapTipsControl.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree {

SwapTipsControl::SwapTipsControl(std::shared_ptr<MatchDataPool> _level, MatchControl* _matchControl)
    : level(std::move(_level)), matchControl(_matchControl) {
    // Ranks for sorting chains by the special they create. Both line directions share a rank, and
    // an effect missing from the table counts as 0.
    combineEffectPriority = {{PiecesEffect_None, 0},     {PiecesEffect_Fish, 1},       {PiecesEffect_Vertical, 2},
                             {PiecesEffect_Horizontal, 2}, {PiecesEffect_Bomb, 3}, {PiecesEffect_Color, 4}};
    // (Right, BottomRight, Bottom), then each triple turned a quarter clockwise: (Bottom, BottomLeft,
    // Left), (Left, TopLeft, Top), (Top, TopRight, Right).
    checkSquareMatchOffsetList[0] = {MatchDefine::CoorDirection_Right, MatchDefine::CoorDirection_BottomRight,
                                     MatchDefine::CoorDirection_Bottom};
    // Each triple is built from the one before it, so the loop must run upwards. The turn maps
    // (column, row) to (row, -column): (1, 0) becomes (0, -1), then (-1, 0), then (0, 1).
    for (std::size_t i = 1; i < checkSquareMatchOffsetList.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            const CoordinateInt& d = checkSquareMatchOffsetList[i - 1][k];
            checkSquareMatchOffsetList[i][k] = CoordinateInt(d.row, -d.column);
        }
}


// ---------------------------------------------------------------- the chain builder

bool SwapTipsControl::joinsChainOf(const PiecesPtr& p, int32_t column, int32_t row) const {
    // Tested before the lookup because the search also asks about neighbours beyond the edge of
    // the match zone.
    if (!level->isMatchZoneColumnRow(column, row)) return false;
    const PiecesPtr& other = level->piecesInCell(column, row);
    return other && other->PiecesType == p->PiecesType && matchControl->piecesCouldMatchByNormal(other, false);
}

SwapTipsControl::ChainPtr SwapTipsControl::getMatchChainAtColumnRow(int32_t column, int32_t row) {
    // Read in place: nothing below changes the grid.
    const PiecesPtr& p = level->piecesInCell(column, row);
    if (!matchControl->piecesCouldMatchByNormal(p, false)) return nullptr;
    // Squares count only when the configuration value is 2. The search asks joinsChainOf about the
    // cells and leaves the result in chainShape.
    findChainShape(column, row, checkSquareMatchOffsetList, MatchConfig::Cof_MatchSquare == 2,
                   [&](int32_t c, int32_t r) { return joinsChainOf(p, c, r); }, chainShape);
    if (chainShape.empty()) return nullptr;

    auto chain = std::make_shared<MatchChain>();
    chain->ChainPiecesType = p->PiecesType;
    chain->addPieces(p);
    // The centre piece is already in the chain, and a cell can belong to both a line and a square,
    // so each piece is checked before it is added. A repeated piece would make the chain look
    // longer when chains are sorted.
    for (const auto* part : {&chainShape.horizontal, &chainShape.vertical, &chainShape.square}) {
        for (const CoordinateInt& cell : *part) {
            const PiecesPtr& pieces = level->piecesInCell(cell.column, cell.row);
            if (!chain->isPiecesExist(pieces)) chain->addPieces(pieces);
        }
    }
    chain->CreateEffectType = chainShape.effect();
    return chain;
}

// The order of the tests matters: a pair of specials gets 100 before the color test can give it
// 99. Other swaps get 98 and other taps 0.
int32_t SwapTipsControl::getMatchSwapPriority(const MatchSwap& swap) const {
    if (swap.isBothEffectPiecesSwapMatch()) return 100;
    if (swap.isContainColorPieces()) return 99;
    return swap.clickMatch ? 0 : 98;
}

// ---------------------------------------------------------------- simulated swaps

void SwapTipsControl::trySwapGetMatchChain(const SwapPtr& swap) {
    level->performSwap(*swap);
    // The swap has been made, so each piece's own Column and Row name its new cell. Both pieces
    // can produce a chain, and both chains then point back to this swap.
    for (const PiecesPtr& pieces : {swap->PiecesA, swap->PiecesB}) {
        if (!pieces) continue;
        if (ChainPtr chain = getMatchChainAtColumnRow(pieces->Column, pieces->Row)) {
            allEnabelMatchChainList.push_back(chain);
            recordMatchSwapWithChain.insert_or_assign(chain, swap);
        }
    }
    // The second exchange also puts posA and posB back.
    level->performSwap(*swap);
}

void SwapTipsControl::tryGetMatchChainWithSwap(MatchSwap& swap, std::vector<ChainPtr>& matchChainList) {
    if (swap.clickMatch || !swap.PiecesA || !swap.PiecesB || swap.isBothEffectPiecesSwapMatch()) return;
    level->performSwap(swap);
    for (const PiecesPtr& pieces : {swap.PiecesA, swap.PiecesB}) {
        if (ChainPtr chain = getMatchChainAtColumnRow(pieces->Column, pieces->Row)) {
            // The cells must be recorded before the swap is undone. Afterwards the moved pieces
            // stand in their old cells again and no longer show where the match would be.
            chain->recordPiecesPos();
            matchChainList.push_back(std::move(chain));
        }
    }
    level->performSwap(swap);
}

// ---------------------------------------------------------------- the hint

int32_t SwapTipsControl::effectPriority(PiecesEffectType effect) const {
    const auto it = combineEffectPriority.find(effect);
    return it == combineEffectPriority.end() ? 0 : it->second;
}

// The rank of the created special comes before length: a four-piece chain that makes a line (2)
// goes ahead of a five-piece chain that makes a fish (1). Equal chains keep the order in which
// they were found.
void SwapTipsControl::sortChainsBestFirst() {
    std::stable_sort(allEnabelMatchChainList.begin(), allEnabelMatchChainList.end(), [this](const ChainPtr& x, const ChainPtr& y) {
        const int32_t rankX = effectPriority(x->CreateEffectType);
        const int32_t rankY = effectPriority(y->CreateEffectType);
        if (rankX != rankY) return rankX > rankY;
        return x->getPiecesList().size() > y->getPiecesList().size();
    });
}

// The stable sort keeps moves of equal rank in their earlier order.
void SwapTipsControl::sortPossibleSwaps() {
    auto& swaps = matchControl->possibleSwaps;
    std::stable_sort(swaps.begin(), swaps.end(), [this](const SwapPtr& x, const SwapPtr& y) {
        return getMatchSwapPriority(*x) > getMatchSwapPriority(*y);
    });
}

void SwapTipsControl::handleMatchChainTips() {
    // The search runs only while nothing is recorded. Further calls skip straight to posting the
    // stored hint.
    if (!recordMatchSwap && !recordMatchChain) {
        allEnabelMatchChainList.clear();
        recordMatchSwapWithChain.clear();
        // Taps are left out unless they join two specials.
        for (const SwapPtr& swap : matchControl->possibleSwaps)
            if (!swap->clickMatch || swap->isBothEffectPiecesSwapMatch()) trySwapGetMatchChain(swap);
        sortChainsBestFirst();
        const auto& swaps = matchControl->possibleSwaps;
        const ChainPtr best = allEnabelMatchChainList.empty() ? nullptr : allEnabelMatchChainList.front();
        // A chain that creates a special wins over everything else. After it come a swap of two
        // specials, then the best plain chain, and last the highest ranked move without a chain.
        if (best && best->CreateEffectType != PiecesEffect_None) {
            recordMatchChain = best;
            // The lookup cannot miss, because trySwapGetMatchChain stores every listed chain
            // together with its swap.
            recordMatchSwap = recordMatchSwapWithChain.at(best);
        } else {
            sortPossibleSwaps();
            // A board without any move has nothing to show.
            if (swaps.empty()) return;
            // The reference taken above sees the list after sorting, so front() is the highest
            // ranked move. In this branch no chain is recorded, and the message carries a null
            // one.
            if (!best || swaps.front()->isBothEffectPiecesSwapMatch()) {
                recordMatchSwap = swaps.front();
            } else {
                recordMatchChain = best;
                recordMatchSwap = recordMatchSwapWithChain.at(best);
            }
        }
    }
    MsgDispatch::getInstance().postMsg(Msg_SwapTipsInfo, std::make_shared<MsgSwapTipsInfo>(recordMatchSwap, recordMatchChain));
}

void SwapTipsControl::clearDataIntoMatch() {
    // With no hint recorded the working lists may keep old entries, which does no harm because the
    // next search clears them first.
    if (!recordMatchSwap && !recordMatchChain) return;
    allEnabelMatchChainList.clear();
    recordMatchSwapWithChain.clear();
    recordMatchSwap.reset();
    recordMatchChain.reset();
}

}  // namespace MatchThree
