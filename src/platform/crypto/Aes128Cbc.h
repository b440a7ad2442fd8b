#pragma once

#include "platform/crypto/Bytes.h"

namespace platform {

// AES-128 in CBC mode with PKCS#7 padding. Key and initialisation vector are 16 raw bytes each;
// how they are derived is the caller's business.
class Aes128Cbc {
public:
    static constexpr std::size_t kKeySize = 16;
    static constexpr std::size_t kBlockSize = 16;

    static Bytes encrypt(ByteView key, ByteView iv, ByteView plain);
    // Throws CryptoError for a length that is not whole blocks or for bad padding.
    static Bytes decrypt(ByteView key, ByteView iv, ByteView encrypted);
};

} // namespace platform
