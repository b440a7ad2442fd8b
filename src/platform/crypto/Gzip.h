#pragma once

#include "platform/crypto/Bytes.h"

#include <cstddef>

namespace platform {

// Gzip streams (RFC 1952) in memory through zlib.
class Gzip {
public:
    static Bytes compress(ByteView data);
    // Unpacks a gzip stream (several members in a row are joined). Output beyond maxOutputBytes
    // throws OutputCapExceeded before it is allocated; a damaged or cut-off stream, or trailing
    // bytes that are not gzip, throw CryptoError.
    static Bytes decompress(ByteView stream, std::size_t maxOutputBytes);
};

} // namespace platform
