#pragma once

#include "platform/core/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace platform {

// What a component is to the render system: a camera, a renderer or a sorting group. The answer
// depends on the component's type alone, so it is worked out once per type and thread rather
// than by a dynamic_cast for every component of every frame.
class RenderRoles {
public:
    enum Role : uint8_t { Camera = 1, Renderer = 2, SortingGroup = 4 };
    using Roles = uint8_t;  // Role bits: most components have none, and one test passes them by
    static Roles Of(const Component& component);
};

// A walk's memo of type answers in front of the lookup: a walk meets the same few component
// types over and over, and a slot picked by the type answers with one comparison, inline. A type
// that shares its slot with another is looked up again. It lives for one walk.
template <typename Roles, Roles (*Lookup)(const Component&)>
class RolesMemo {
public:
    Roles of(const Component& component) {
        const std::type_info* type = &typeid(component);
        Slot& slot = slots_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (slot.type != type) slot = {type, Lookup(component)};
        return slot.roles;
    }

private:
    static constexpr std::size_t kSlots = 32;
    struct Slot {
        const std::type_info* type = nullptr;
        Roles roles{};
    };
    std::array<Slot, kSlots> slots_{};
};

}  // namespace platform
