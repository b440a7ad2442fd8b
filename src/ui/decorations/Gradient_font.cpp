/*
 * Recolours a finished mesh with a vertical gradient. ModifyMesh makes one pass to find the height
 * range and a second to blend the two colours by each vertex's place in it, so the gradient spans
 * the whole label and not each line or glyph.
 */
#include "ui/decorations/Gradient_font.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// A missing key or an array of the wrong length keeps the current colour whole. Channels out of
// range are clamped: 300 becomes 255 and -5 becomes 0.
Gradient_font::Color32 ReadColor(const nlohmann::json& fields, const char* key, Gradient_font::Color32 current) {
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() != 4) return current;
    for (size_t i = 0; i < 4; ++i) current[i] = static_cast<uint8_t>(std::clamp((*it)[i].get<int32_t>(), 0, 255));
    return current;
}

}  // namespace

void Gradient_font::ModifyMesh(platform::UIMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.quads().empty()) return;
    // Both limits start from a real vertex; starting from zero would stretch the range for a mesh
    // lying wholly above or below it.
    float lowest = mesh.quads().front().corners[0].position.y, highest = lowest;
    for (const auto& quad : mesh.quads())
        for (const auto& corner : quad.corners) {
            lowest = std::min(lowest, corner.position.y);
            highest = std::max(highest, corner.position.y);
        }
    const float span = highest - lowest;
    for (auto& quad : mesh.quads())
        for (auto& corner : quad.corners) {
            // A mesh without height (a zero-size font) takes the bottom colour throughout.
            const float t = span > 0.0f ? std::clamp((corner.position.y - lowest) / span, 0.0f, 1.0f) : 0.0f;
            float channels[4];
            for (size_t i = 0; i < 4; ++i) {
                // The blend is cut down to a whole byte before it is scaled to 0..1. Halfway from
                // 0 to 255 is 127.5, which is stored as 127 / 255.
                const float value = static_cast<float>(bottomColor[i]) + (static_cast<float>(topColor[i]) - static_cast<float>(bottomColor[i])) * t;
                channels[i] = static_cast<float>(static_cast<uint8_t>(value)) / 255.0f;
            }
            corner.color = {channels[0], channels[1], channels[2], channels[3]};
        }
}

void Gradient_font::ReadFields(const nlohmann::json& fields) {
    MeshModifier::ReadFields(fields);
    topColor = ReadColor(fields, "topColor", topColor);
    bottomColor = ReadColor(fields, "bottomColor", bottomColor);
}
