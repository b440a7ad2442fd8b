#pragma once
// Mail boxes that close when their mission is reached.
// Until its turn rules are built it keeps the contract's default answers.

#include "engine/elements/controls/ElementControlBase.h"

namespace MatchThree {

class MailBoxControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Closes the boxes when the mail mission is reached; nothing yet.
    void checkMailBoxClose() {}
};

}  // namespace MatchThree
