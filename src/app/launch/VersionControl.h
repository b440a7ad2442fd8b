#pragma once

#include <cstdint>
#include <string_view>

// Comparison of dotted version texts ("1.10.2"), used by the forced-update check and the packs.
class VersionControl {
public:
    // Negative when version1 is lower, 0 when equal, positive when higher. Parts made of digits
    // compare as numbers (leading zeros aside: "1.010" is below "1.11"); other parts by length,
    // then as texts ignoring case. With the common parts equal, the one with more parts is higher.
    static int32_t CompareVersion(std::string_view version1, std::string_view version2);
};
