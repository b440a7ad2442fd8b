#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace platform {

// Answers about a component that depend on its type alone (is it a camera, a graphic...), worked
// out by the probe once per type and thread and then looked up, instead of dynamic_casts for
// every component of every frame. The table is a fixed open-addressed hash of type identities
// (trivial thread storage, no set-up on each access); once it is full the probe answers directly.
template <typename Roles, Roles (*Probe)(const Component&)>
Roles RolesByType(const Component& component) {
    constexpr std::size_t kSlots = 512;
    struct Slot {
        const std::type_info* type;
        Roles roles;
    };
    struct Table {
        Slot slots[kSlots];
        std::size_t used;
    };
    thread_local Table table;  // zero-initialised
    const std::type_info* type = &typeid(component);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
        Slot& slot = table.slots[at];
        if (slot.type == type) return slot.roles;
        if (slot.type != nullptr) continue;
        const Roles roles = Probe(component);
        if (table.used < kSlots / 2) {  // half full at most, so probes stay short
            slot = {type, roles};
            ++table.used;
        }
        return roles;
    }
    return Probe(component);
}

}  // namespace platform
