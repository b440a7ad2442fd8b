/*
 * Declares one-shot digests, either as arrays whose size is fixed by the algorithm or as a byte
 * vector when the algorithm is picked at run time.
 */
#pragma once

#include "platform/crypto/Bytes.h"

#include <array>
#include <string>

namespace platform {

enum class DigestAlgorithm { Md5, Sha256 };

// Message digests through OpenSSL; hex forms are lower-case.
class Digest {
public:
    static std::array<std::uint8_t, 16> md5(ByteView data);
    static std::array<std::uint8_t, 32> sha256(ByteView data);
    static Bytes compute(DigestAlgorithm algorithm, ByteView data);

    static std::string md5Hex(ByteView data);
    static std::string sha256Hex(ByteView data);

    static std::string toHex(ByteView bytes);
};

} // namespace platform
