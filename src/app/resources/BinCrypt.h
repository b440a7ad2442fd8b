#pragma once
// A light repeating-key exclusive-or mask that scripts use to keep small local text files
// unreadable at a glance. Not encryption: the key comes from the calling script.

#include <cstdint>
#include <string>
#include <vector>

class BinCrypt {
public:
    // Masks in place; applying it twice with the same key restores the bytes. Every key
    // character stands for one byte. An empty key leaves the bytes as they are.
    static void EncodeBytes(std::vector<uint8_t>& bytes, const std::string& key);
    static uint8_t bxor(uint8_t a, uint8_t b);

    // The truth table of exclusive or, by bit pair.
    static constexpr int XOR_l[2][2] = {{0, 1}, {1, 0}};
};
