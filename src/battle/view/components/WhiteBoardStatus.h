#pragma once
// The highlight state of one white-board cell: whether it is marked as a fish target, and how
// many highlights ask for it now. The white-board view starts and ends the cell's highlight
// from these.

#include <cstdint>

#include "platform/core/Component.h"

class WhiteBoardStatus : public platform::Component {
public:
    bool isFishTarget = false;
    int32_t isActive = 0;

protected:
    void Awake() override {
        isFishTarget = false;
        isActive = 0;
    }
};
