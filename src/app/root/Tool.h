#pragma once

#include <cstdint>
#include <type_traits>

struct Tool {
    // The integer value of an enumeration value (scripts see enumerations as objects).
    template <typename E>
        requires std::is_enum_v<E>
    static int32_t Enum2Int(E value) {
        return static_cast<int32_t>(value);
    }
};
