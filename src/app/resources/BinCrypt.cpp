/*
 * Masks bytes with a cycling key, building each exclusive or bit by bit from a table.
 */
#include "app/resources/BinCrypt.h"

void BinCrypt::EncodeBytes(std::vector<uint8_t>& bytes, const std::string& key) {
    if (key.empty()) return;
    std::size_t k = 0;
    for (auto& byte : bytes) {
        byte = bxor(byte, static_cast<uint8_t>(key[k]));
        // With a 3-byte key, k runs 0, 1, 2, 0.
        k = (k + 1) % key.size();
    }
}

uint8_t BinCrypt::bxor(uint8_t a, uint8_t b) {
    uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result |= static_cast<uint8_t>(XOR_l[(a >> bit) & 1][(b >> bit) & 1] << bit);
    return result;
}
