/*
 * Adds or subtracts a per-position amount on each byte, so decrypting with the same offset undoes
 * encrypting.
 */
#include "app/resources/packs/BytesShiftEncryptor.h"

namespace {

constexpr uint8_t kEvenShift = 0x3B;
constexpr uint8_t kOddByThreeShift = 0x5D;
constexpr uint8_t kOddByFiveShift = 0x17;

}  // namespace

// The order of the tests matters: 15 divides by 3 and 5 but takes the first of these, and 7 gets
// 0.
uint8_t BytesShiftEncryptor::Shift(std::size_t position) {
    if (position % 2 == 0) return kEvenShift;
    if (position % 3 == 0) return kOddByThreeShift;
    if (position % 5 == 0) return kOddByFiveShift;
    return 0;
}

platform::Bytes& BytesShiftEncryptor::encrypt(platform::Bytes& bytes, uint8_t offset) {
    // The cast wraps modulo 256: 0xF0 at position 0 with offset 0 becomes 0x2B.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(bytes[i] + offset + Shift(i));
    return bytes;
}

platform::Bytes& BytesShiftEncryptor::decrypt(platform::Bytes& bytes, uint8_t offset) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(bytes[i] - offset - Shift(i));
    return bytes;
}
