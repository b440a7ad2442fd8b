#pragma once
// Chocolate that spreads between moves: black chocolate (and its machines) covers a neighbouring
// piece; white chocolate first thickens to level 2 and then covers a neighbour. Neither grows at
// the end of a turn in which one of its kind was hit or newly created.

#include <memory>
#include <vector>

#include "engine/elements/controls/GrowthControlBase.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class BlockBase;

class ChocolateControl : public GrowthControlBase {
public:
    using GrowthControlBase::GrowthControlBase;

    void checkBlackChocolateNeedDiffusion();
    void checkWhiteChocolateNeedDiffusion();
    bool tryBlackChocolateDiffusion();
    bool tryWhiteChocolateDiffusion();
    bool tryLevelOneWhiteChocGrow(std::vector<std::shared_ptr<BlockBase>>& levelOneWhiteChocList);
    bool tryLevelTwoWhiteChocDiffusion(const std::vector<CoordinateInt>& levelTwoPosList);
    bool chocolateCouldCoverAtColumnRow(int32_t column, int32_t row) const;

    bool blackChocolateNeedDiffusion = false;
    bool WhiteChocolateNeedDiffusion = false;

protected:
    void checkNeedGrowth() override;
    bool anyGrowthFlagged() const override { return blackChocolateNeedDiffusion || WhiteChocolateNeedDiffusion; }
    bool runFlaggedGrowths() override;

private:
    // Covers one neighbour of the source cells with a new chocolate of the kind; the source
    // element of the message is the first neighbour's element of a source kind.
    bool spreadFromSources(const std::vector<CoordinateInt>& sources, MyElement grownKind,
                           std::initializer_list<MyElement> sourceKinds);
    void appendCellsInPlay(MyElement kind, std::vector<CoordinateInt>& cells, int32_t onlyLevel) const;
};

}  // namespace MatchThree
