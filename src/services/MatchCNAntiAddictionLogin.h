#pragma once

#include <string_view>

// The checks of the real-name form: a Chinese name and a resident identity card number, tested
// as the player types. The form itself (fields, markers, the two buttons) sits on a script-driven
// screen that calls these.
class MatchCNAntiAddictionLogin {
public:
    // 2 to 6 characters, each in U+4E00..U+9FA5 (UTF-8 text).
    static bool CheckName(std::string_view name);
    // 18 characters: digits (the last may be x or X), region, date of birth, check character.
    static bool CheckIDCard18(std::string_view number);
    // 15 digits: region and a date of birth with a two-digit year (read as 19yy); no check character.
    static bool CheckIDCard15(std::string_view number);
    // By length: 15 or 18 characters; any other length fails.
    static bool CheckIDCard(std::string_view number);
};
