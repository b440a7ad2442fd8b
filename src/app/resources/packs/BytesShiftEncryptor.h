#pragma once
// The light scrambling of the installed-pack index: every byte is shifted by an offset and by an
// amount that depends only on its position. It hides the index from casual edits; it is no
// protection. Both operations work in place and return the same array.

#include <cstdint>

#include "platform/crypto/Bytes.h"

class BytesShiftEncryptor {
public:
    static platform::Bytes& encrypt(platform::Bytes& bytes, uint8_t offset);
    static platform::Bytes& decrypt(platform::Bytes& bytes, uint8_t offset);

private:
    static uint8_t Shift(std::size_t position);
};
