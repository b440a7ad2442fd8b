/*
 * Tests UTF-16 text for being blank, and finds a code point in UTF-8 text by walking from its
 * first byte, one lead byte at a time.
 */
#include "services/filters/TextUnits.h"

#include <algorithm>

namespace textunits {

namespace {

bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A byte that leads no sequence counts as one, so the walk in CharacterAt moves on even through
// malformed text.
std::size_t SequenceLength(unsigned char lead) {
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

bool IsBlank(std::u16string_view units) { return std::all_of(units.begin(), units.end(), IsWhiteSpace); }

char32_t CharacterAt(std::string_view text, std::int32_t index) {
    std::size_t at = 0;
    for (std::int32_t i = 0; i < index && at < text.size(); ++i) at += SequenceLength(static_cast<unsigned char>(text[at]));
    if (index < 0 || at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    // A sequence cut off by the end of the text is shortened here, which keeps the loop below from
    // reading past it.
    const std::size_t length = std::min(SequenceLength(lead), text.size() - at);
    char32_t point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    // Each further byte adds six bits: E4 BD A0 starts as 4, becomes 0x13D and ends as 0x4F60.
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return point;
}

}  // namespace textunits
