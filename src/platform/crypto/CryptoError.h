#pragma once

#include <stdexcept>

namespace platform {

// Raised by the crypto module: a malformed key, text or stream, or a failed cipher operation.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A decompression whose output would pass its cap; nothing beyond the cap is allocated.
class OutputCapExceeded : public CryptoError {
public:
    using CryptoError::CryptoError;
};

} // namespace platform
