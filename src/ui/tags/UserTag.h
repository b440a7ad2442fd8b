#pragma once
// A player's tags as a 32-bit bit set in server records (bit 0 VIP, bit 1 pass holder), read and
// edited by these class-wide operations; the records carry it as a plain integer.

#include <cstdint>

class UserTag {
public:
    enum class TagValue : int32_t { None = 0, Vip = 1, Pass = 2 };

    static constexpr bool IsPassUser(int32_t userTag) { return ((userTag >> 1) & 1) != 0; }
    static constexpr int32_t GetPassUserTag() { return static_cast<int32_t>(TagValue::Pass); }
    static constexpr int32_t AddPassUserTag(int32_t userTag) { return userTag | GetPassUserTag(); }
    static constexpr int32_t RemovePassUserTag(int32_t userTag) { return userTag & ~GetPassUserTag(); }
};
