/*
 * Keeps one name per layer in a fixed table indexed by layer number, so lookup by number is a
 * direct read and lookup by name is a scan from slot 0 that returns the lowest match.
 */
#include "platform/render/Layers.h"

#include <stdexcept>

namespace platform {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void Layers::define(int32_t layer, const std::string& name) {
    if (layer < 0 || layer >= Count) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
    names_[static_cast<size_t>(layer)] = name;
}

int32_t Layers::nameToLayer(const std::string& name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match slot 3, the
    // first one the constructor leaves blank.
    if (name.empty()) {
        return -1;
    }
    for (int32_t i = 0; i < Count; ++i) {
        if (names_[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::layerToName(int32_t layer) const {
    if (layer < 0 || layer >= Count) {
        return {};
    }
    return names_[static_cast<size_t>(layer)];
}

}  // namespace platform
