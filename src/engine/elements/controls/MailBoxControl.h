#pragma once
// Mail boxes: once the mail mission is met every box closes at once (a closed box refuses hits),
// and after a short delay the views are told that they are closed.

#include <cstdint>

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class MailBoxControl : public ElementControlBase {
public:
    explicit MailBoxControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), {}) {}

    // Called each time a hit on a mail box added mail progress.
    void checkMailBoxClose();
    void update(float dTime) override;
    bool handleComplete() override { return step != 1; }
    // Only the closing step has an update to make, and only checkMailBoxClose enters it.
    bool mayRest() const override { return step != 1; }

    // 0 open, 1 closing, 2 closed.
    int32_t step = 0;
    float delayCloseTime = 0.0f;

private:
    void closeAll();
};

}  // namespace MatchThree
