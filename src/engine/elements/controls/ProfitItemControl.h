#pragma once
// Profit items: rewards that scripts hand to a running level (specials placed at random, extra
// moves, the double-fish bonus), at once or after some entries into the wait for a swap. Not in
// the director's control list: the director calls it on every entry into that wait. Specials
// that find no piece yet stay pending and are retried at each entry.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/BoardEnums.h"

namespace MatchThree {

enum ProfitItemEnum : int32_t {
    ProfitItem_None = 0,
    ProfitItem_BombAndLine = 1,
    ProfitItem_Color = 2,
    ProfitItem_DoubleFish = 3,
    ProfitItem_Bomb = 4,
    ProfitItem_Line = 5,
    ProfitItem_Fish = 6,
    ProfitItem_AddStep1 = 7,
    ProfitItem_AddStep2 = 8,
    ProfitItem_AddStep3 = 9,
    ProfitItem_AddStep4 = 10,
    ProfitItem_AddStep5 = 11,
};

// Items waiting for a later turn.
class ProfitItemRecord {
public:
    std::vector<std::pair<ProfitItemEnum, int32_t>> profitItemList;
    // Entries into the wait for a swap still to let pass before the items apply.
    int32_t putInRoundRemain = 0;
};

class ProfitItemControl : public ElementControlBase {
public:
    using ProfitItemList = std::vector<std::pair<ProfitItemEnum, int32_t>>;
    using ElementControlBase::ElementControlBase;

    // The most moves one hand-over of profit items adds.
    static constexpr int32_t MaxAddedSteps = 10000;

    void addProfitItem(const ProfitItemList& addList, bool takeEffectDirectly, int32_t putInWaitRound);
    void handleProfitItemPutIn();
    // Appends the list's specials to the pending ones; collects the bonus and the moves.
    void parseProfitItem(const ProfitItemList& profitItemList, bool& existDoubleFish, int32_t& addStepNum);
    void takeEffectDoubleFishAndAddStep(bool existDoubleFish, int32_t addStepNum);
    void takeEffectPiecesChangeToEffect();

    std::vector<ProfitItemRecord> waitPutInProfitItemList;
    std::vector<std::pair<PiecesEffectType, int32_t>> needChangeToEffectPiecesList;
};

}  // namespace MatchThree
