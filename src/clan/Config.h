/*
 * Gathers the clan system's fixed limits as compile-time constants, usable without an instance and
 * in constant expressions.
 */
#pragma once

#include <cstdint>

namespace Clan {

struct Config {
    static constexpr int32_t MaxLevelLimit = 1000;
    static constexpr int32_t MaxBadgeIconCount = 25;
    static constexpr int32_t MaxChatMsgDataCacheCount = 500;
    static constexpr int32_t MaxMemberNum = 30;
    static constexpr int32_t MaxHelpNum = 5;
};

}  // namespace Clan
