#pragma once

#include "platform/input/InputTypes.h"

#include <vector>

namespace platform {

// Where input comes from: the window's event queue, or events a test queued.
class InputBackend {
public:
    virtual ~InputBackend() = default;

    // Appends the events that arrived since the last call.
    virtual void collect(std::vector<InputEvent>& events) = 0;
    virtual ScreenInfo screen() const = 0;
};

}  // namespace platform
