#pragma once

#include <cstdint>
#include <string_view>

// Comparison of dotted version texts ("1.10.2"), used by the forced-update check and the packs.
class VersionControl {
public:
    // Negative when version1 is lower, 0 when equal, positive when higher. Parts are compared by
    // length first, then as texts ignoring case, so parts without leading zeros compare as numbers.
    static int32_t CompareVersion(std::string_view version1, std::string_view version2);
};
