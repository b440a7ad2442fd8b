#pragma once
// Marshmallow that grows between moves: a lump spreads a new lump under a neighbouring piece, or
// grows a net over its own piece. It skips the end of a turn in which one was hit or created.

#include <cstdint>

#include "engine/elements/controls/GrowthControlBase.h"

namespace MatchThree {

class MarshmallowControl : public GrowthControlBase {
public:
    using GrowthControlBase::GrowthControlBase;

    void checkMarshmallowNeedDiffusion();
    bool tryCreateMarshmallow();
    // Spreads a lump.
    bool checkCreateNewLevel1();
    // Grows a net.
    bool checkCreateNewLevel2();
    bool marshmallowCouldCreateAtColumnRow(int32_t column, int32_t row) const;

    bool marshmallowNeedDiffusion = false;

protected:
    void checkNeedGrowth() override { checkMarshmallowNeedDiffusion(); }
    bool anyGrowthFlagged() const override { return marshmallowNeedDiffusion; }
    bool runFlaggedGrowths() override;
};

}  // namespace MatchThree
