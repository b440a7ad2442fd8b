#pragma once
// The end-of-level bonus: once the missions are complete each leftover step turns a random plain
// piece into a special, which scores and then fires. Not in the director's control list: the
// director runs it in its ClearingStep state.

#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/BaseControl.h"
#include "engine/foundation/BoardEnums.h"

namespace MatchThree {

class MatchDataPool;
class Pieces;

class StepClearControl : public BaseControl {
public:
    explicit StepClearControl(std::shared_ptr<MatchDataPool> level);

    // Turns one leftover step into a special.
    void clearingOneTimesStep();
    void update(float dTime) override;
    // No steps left and every flight landed.
    bool handleComplete() override;
    // A changed piece has landed: it scores and joins the auto-match queue.
    void completeStepChange(const std::shared_ptr<Pieces>& pieces);

    std::shared_ptr<MatchDataPool> level;
    bool FixedChangeWithFish = false;
    bool FixedChangeWithLine = false;
    PiecesType FirstSelectPiecesType = PiecesType_None;
    // Changed pieces whose flight is still running, with the time left.
    std::vector<std::pair<std::shared_ptr<Pieces>, float>> waitCompleteChangeList;

private:
    PiecesEffectType drawSpecial() const;
};

}  // namespace MatchThree
