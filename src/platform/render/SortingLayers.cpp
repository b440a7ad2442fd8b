/*
 * Keeps a list of unique names in which a name's index is its value; no method removes or reorders
 * entries, so a value once handed out stays valid.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>

namespace platform {

SortingLayers::SortingLayers() : names_{"Default"} {}

int32_t SortingLayers::add(const std::string& name) {
    if (const auto existing = valueOf(name)) {
        return *existing;
    }
    // With only "Default" present, adding "UI" returns 1, and adding it again returns 1 without
    // growing the list.
    names_.push_back(name);
    return static_cast<int32_t>(names_.size() - 1);
}

std::optional<int32_t> SortingLayers::valueOf(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(it - names_.begin());
}

std::string SortingLayers::nameOf(int32_t value) const {
    if (value < 0 || value >= static_cast<int32_t>(names_.size())) {
        return {};
    }
    return names_[static_cast<size_t>(value)];
}

}  // namespace platform
