/*
 * Converts between bytes and text in groups of three bytes and four characters, each group held in
 * one 24-bit number. encode pads a short last group with '='; decode first strips white space,
 * then looks up each character in a table built at compile time from the same alphabet.
 */
#include "platform/crypto/Base64.h"

#include "platform/crypto/CryptoError.h"

#include <array>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeReverse() {
    std::array<std::int8_t, 256> reverse{};
    reverse.fill(kInvalid);
    // The count of 64 leaves out the terminating null of kAlphabet, which stays invalid.
    for (int i = 0; i < 64; ++i) reverse[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return reverse;
}

constexpr auto kReverse = makeReverse();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

std::string Base64::encode(ByteView data) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text.push_back(kAlphabet[(group >> shift) & 0x3f]);
    }
    std::size_t rest = data.size() - i;
    if (rest > 0) {
        // One or two bytes are left: the single byte 77 gives 19 and 16, written as TQ==.
        std::uint32_t group = data[i] << 16;
        if (rest == 2) group |= data[i + 1] << 8;
        text.push_back(kAlphabet[(group >> 18) & 0x3f]);
        text.push_back(kAlphabet[(group >> 12) & 0x3f]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=');
        text.push_back('=');
    }
    return text;
}

Bytes Base64::decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!isSpace(c)) compact.push_back(c);
    if (compact.size() % 4 != 0) throw CryptoError("Base64 text has a length that is not a multiple of 4");

    Bytes data;
    data.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        const bool last = i + 4 == compact.size();
        int padding = 0;
        // Only the last group may be padded, and a third '=' or one before a letter is not
        // counted, so the table lookup below refuses it.
        if (last) padding = (compact[i + 3] == '=') + (compact[i + 2] == '=' && compact[i + 3] == '=');
        std::uint32_t group = 0;
        for (int j = 0; j < 4; ++j) {
            char c = compact[i + j];
            std::int8_t value = j >= 4 - padding ? 0 : kReverse[static_cast<unsigned char>(c)];
            if (value == kInvalid) throw CryptoError("Base64 text holds a character outside the alphabet");
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        data.push_back(static_cast<std::uint8_t>(group >> 16));
        // Padding says how many bytes are missing: TQ== has two and yields one byte.
        if (padding < 2) data.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) data.push_back(static_cast<std::uint8_t>(group));
    }
    return data;
}

} // namespace platform
