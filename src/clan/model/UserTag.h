#pragma once
// A player's tags as a 32-bit bit set in server records: bit 0 VIP, bit 1 pass holder.

#include <cstdint>

class UserTag {
public:
    enum class TagValue : int32_t { None = 0, Vip = 1, Pass = 2 };

    static constexpr bool IsPassUser(int32_t userTag) { return ((userTag >> 1) & 1) != 0; }
    static constexpr int32_t GetPassUserTag() { return 2; }
    static constexpr int32_t AddPassUserTag(int32_t userTag) { return userTag | 2; }
    static constexpr int32_t RemovePassUserTag(int32_t userTag) { return userTag & ~2; }
};
