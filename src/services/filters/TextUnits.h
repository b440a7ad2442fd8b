#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small helpers over the UTF-16 units and characters of the texts players type.
namespace textunits {

// Only white space (as the platform's text trimming counts it), or nothing at all.
bool IsBlank(std::u16string_view units);
// The character (code point) at a character index of a UTF-8 text; nothing past the end.
char32_t CharacterAt(std::string_view text, std::int32_t index);

}  // namespace textunits
