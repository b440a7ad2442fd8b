#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// Removes itself from its object in its second frame update.
class CheckFrame : public platform::Component {
public:
    int32_t frameCount() const { return frameCount_; }

protected:
    void Update() override;

private:
    int32_t frameCount_ = 0;
};
