/*
 * Builds a slanted band as a single quad in the graphic's local space and draws it additively. Its
 * position comes entirely from the material's properties, so whoever changes those moves the band;
 * no time is kept here. Submit relies on Band returning an empty mesh when there is nothing to
 * draw.
 */
#include "platform/ui/FlowLight.h"

#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace platform::FlowLight {

UIMesh Band(const Material& material, const Rect& rect) {
    UIMesh mesh;
    const float loop = material.GetFloat("_LoopTime");
    // Written as a negated comparison so that a NaN loop time is refused too, before it is used as
    // a divisor.
    if (material.GetFloat("_Work") != 1.0f || !(loop > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return mesh;
    const float progress = std::clamp(material.GetFloat("_StartTime") / loop, 0.0f, 1.0f);
    const float halfWidth = std::max(material.GetFloat("_Width"), 0.01f) * rect.width * 0.5f;
    // The slant: how far the top edge leans right of the bottom edge (none for an upright band).
    const float angle = std::clamp(material.GetFloat("_Angle"), 1.0f, 179.0f) * std::numbers::pi_v<float> / 180.0f;
    // The angle limits above keep the tangent away from zero, which would make the lean infinite.
    const float lean = rect.height / std::tan(angle);
    const float reach = halfWidth + std::abs(lean);
    // The path is longer than the rectangle by the reach on both sides. With x 0, width 100, half
    // width 10 and lean 50, reach is 60 and the centre runs from -60 through 50 to 160.
    const float centre = rect.x - reach + progress * (rect.width + 2.0f * reach);
    const float top = rect.y + rect.height;
    // Corners beyond the sides are pulled onto them, so the quad has no area at either end of the
    // sweep.
    const auto x = [&rect](float at) { return std::clamp(at, rect.x, rect.x + rect.width); };
    Color colour = material.GetColor("_FlashColor");
    UIQuad band;
    band.corners[0] = {{x(centre + lean * 0.5f - halfWidth), top}, colour, {}};
    band.corners[1] = {{x(centre + lean * 0.5f + halfWidth), top}, colour, {}};
    band.corners[2] = {{x(centre - lean * 0.5f + halfWidth), rect.y}, colour, {}};
    band.corners[3] = {{x(centre - lean * 0.5f - halfWidth), rect.y}, colour, {}};
    mesh.quads().push_back(band);
    return mesh;
}

void Submit(Renderer& renderer, const DrawSorting& sorting, const Graphic& graphic, const Material& material,
            const std::optional<Rect>& clip) {
    UIMesh band = Band(material, graphic.rectTransform().rect());
    if (band.quads().empty()) return;
    // One material is created on the first band drawn and shared by all later ones.
    static const auto additive = std::make_shared<const Material>("UIFlowLightBand", "Sprites/Additive");
    band.transform(graphic.transform().localToWorld());
    band.submit(renderer, sorting, DrawStyle{additive, clip});
}

}  // namespace platform::FlowLight
