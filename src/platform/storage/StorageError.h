#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Raised by the storage module when a file or database operation fails.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
