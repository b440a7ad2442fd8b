#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// The 32 object layers that camera culling masks select by bit. Slots 0, 1, 2, 4 and 5 carry the
// usual built-in names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
class Layers {
public:
    static constexpr int32_t Count = 32;
    static constexpr int32_t AllLayers = -1;

    Layers();

    // Names a free or user slot (8..31 by convention); throws std::out_of_range outside 0..31.
    void define(int32_t layer, const std::string& name);
    // -1 when no layer has that name.
    int32_t nameToLayer(const std::string& name) const;
    std::string layerToName(int32_t layer) const;

    static int32_t maskOf(int32_t layer) { return static_cast<int32_t>(1u << static_cast<uint32_t>(layer)); }
    static bool maskIncludes(int32_t mask, int32_t layer) {
        return layer >= 0 && layer < Count && (static_cast<uint32_t>(mask) & (1u << static_cast<uint32_t>(layer))) != 0;
    }

private:
    std::array<std::string, Count> names_;
};

}  // namespace platform
