#pragma once

#include <cstdint>

// Event groups and the app's own event ids of the event hub.
struct ProtocolConst {
    enum class EventTpye : uint8_t { Ui = 0, Battle = 1, Net = 2 };

    static constexpr int32_t HOTUPDATE = 0;
    static constexpr int32_t OBJPOOLINITOK = 1;
};
