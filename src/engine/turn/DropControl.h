#pragma once
// Drop model 1: pieces fall straight down with a speed per step that grows every second, slide
// diagonally into the cells under blocked cells (top right before top left), and pass portals
// as a straight fall shown by a copy leaving the entrance. Move lines and tile directions are
// not used.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/turn/DropControlBase.h"

namespace MatchThree {

class ItemTransmit;

class DropControl : public DropControlBase {
public:
    using PiecesPtr = std::shared_ptr<Pieces>;

    explicit DropControl(std::shared_ptr<MatchDataPool> level);
    ~DropControl() override;

    void initData() override;
    void update(float dTime) override;
    bool handleComplete() override;
    void piecesIntoDropping(const PiecesPtr& pieces, DropType dropType, bool transDrop, bool checkFollowBefore) override;

    void updatePiecesDrop(float dTime);
    void updateFixedPiecesDrop(const PiecesPtr& pieces, float dTime);
    void fixedVecticalDropPosAndSpeed(const PiecesPtr& pieces);
    void checkPiecesDrop();
    void checkTransmitDrop();
    void checkTransmitEnd();
    void checkPiecesCreate();
    void checkSlantDrop(int32_t column, int32_t startRow, int32_t endRow);

    bool piecesCouldDropDown(const PiecesPtr& pieces) const;

    // Per cell, [column][row]: may still receive a diagonal piece in this step.
    std::vector<std::vector<bool>> _needSlantDrop;
    std::vector<PiecesPtr> normalDropList;
    // Pieces that started falling in this step, for the views.
    std::vector<PiecesPtr> newCreateNeedDropList;

private:
    void postPiecesDrop(std::vector<PiecesPtr>& list);
    void movePiecesDownOneRow(const PiecesPtr& pieces);
    // While fences are in play: a fence on the bottom side of the cell.
    bool fenceBelow(int32_t column, int32_t row) const;
    // While fences are in play: both corner paths between the cell and its upper neighbour are fenced.
    bool slantPathFenced(const CoordinateInt& cell, const CoordinateInt& neighbour) const;
    void stopPieces(Pieces& pieces);
    std::vector<std::shared_ptr<ItemTransmit>> portalExits() const;
    std::shared_ptr<ItemTransmit> entranceOf(const ItemTransmit& exit) const;
};

}  // namespace MatchThree
