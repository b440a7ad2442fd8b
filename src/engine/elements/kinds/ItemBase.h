#pragma once
// The base of every element kind that sits in a cell: its layer, the flags the cell queries
// read, and the policy questions the turn engine asks. The base answers with the contract's
// defaults; each kind overrides what it needs.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BlockBase.h"

namespace MatchThree {

class MatchInfoDef;

class ItemBase : public BlockBase {
public:
    ItemBase();
    ItemBase(ItemTypeEnum itemType, int32_t level);

    ItemTypeEnum ItemType = ItemType_None;
    // The element fills its cell: no piece in it and nothing moves through it.
    bool IsOccupyTerrain = false;
    bool IsForbidPiecesNormalMatch = false;
    bool IsOverCoverPieces = false;
    bool EnableWithTransBoard = false;
    // Score per level lost, copied from the kind's setting at construction.
    int32_t MatchBaseScore = 0;
    bool IsMultiLinkItem = false;

    virtual OrderTypeEnum OrderType() const { return orderType; }
    virtual void OrderType(OrderTypeEnum value) { orderType = value; }
    virtual bool IsForbidPiecesDrop() const { return isForbidPiecesDrop; }
    virtual void IsForbidPiecesDrop(bool value) { isForbidPiecesDrop = value; }
    virtual bool IsForbidPiecesSwap() const { return isForbidPiecesSwap; }
    virtual void IsForbidPiecesSwap(bool value) { isForbidPiecesSwap = value; }

    // An effect that reaches the cell hits the element.
    virtual bool itemNeedEffectMatch() const { return false; }
    // An ordinary chain of that colour beside the cell hits the element.
    virtual bool itemNeedPiecesRoundMatch(PiecesType piecesType) const;
    // An effect of that cause and colour beside the cell hits the element.
    virtual bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const;
    virtual bool getBreakJamSpread() const { return false; }
    virtual bool isFishFirstMatchTarget() const { return false; }
    // The element travels with the piece it holds.
    virtual bool isAttachPieces() const { return false; }
    virtual float itemMatchProcessTime() const { return 0.0f; }
    virtual float itemMatchRecoverTime() const { return 0.0f; }
    // The hit on the element; true when it took effect.
    virtual bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo);
    virtual void itemIntoMatchRecover();

private:
    OrderTypeEnum orderType = OrderType_None;
    bool isForbidPiecesDrop = false;
    bool isForbidPiecesSwap = false;
};

}  // namespace MatchThree
