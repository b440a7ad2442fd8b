#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Raised by the render module when a resource cannot be loaded or a back end cannot start.
class RenderError : public std::runtime_error {
public:
    explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
