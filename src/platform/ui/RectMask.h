#pragma once

#include "platform/core/Component.h"

namespace platform {

// Clips the graphics below its object to its rectangle (a scroll view's viewport).
class RectMask : public Component {};

}  // namespace platform
