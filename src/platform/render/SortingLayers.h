#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The named sorting layers in drawing order; "Default" is always first (value 0).
// A renderer's sorting layer value is its position in this list.
class SortingLayers {
public:
    SortingLayers();

    // Appends a layer drawn above all existing ones; an existing name keeps its value.
    int32_t add(const std::string& name);
    std::optional<int32_t> valueOf(const std::string& name) const;
    // Empty for a value outside the list.
    std::string nameOf(int32_t value) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

}  // namespace platform
