#pragma once

#include "platform/crypto/Bytes.h"

#include <string>
#include <string_view>

namespace platform {

// Base64 of RFC 4648 (standard alphabet, '=' padding).
class Base64 {
public:
    static std::string encode(ByteView data);
    // Ignores ASCII white space (keys and texts arrive wrapped); anything else that is not
    // Base64, or wrong padding, throws CryptoError.
    static Bytes decode(std::string_view text);
};

} // namespace platform
