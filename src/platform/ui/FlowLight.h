#pragma once
// The flow-light look of a UI graphic: a slanted band of light that sweeps across it from left
// to right. A graphic whose own material has the style "Custom/UIFlowLight" draws the band over
// itself while the material's "_Work" is 1, placed by "_StartTime" within "_LoopTime", with the
// colour "_FlashColor", the width "_Width" (a share of the graphic's width) and the slant
// "_Angle" (degrees from the horizontal).

#include "platform/render/DrawList.h"

#include <optional>

namespace platform {

class Graphic;
class Material;
class Renderer;
class UIMesh;

namespace FlowLight {

inline constexpr const char* Style = "Custom/UIFlowLight";

// The band in the graphic's local rect space; empty while the material is idle.
UIMesh Band(const Material& material, const Rect& rect);
// Draws the band of the graphic (with its material) over it, additively.
void Submit(Renderer& renderer, const DrawSorting& sorting, const Graphic& graphic, const Material& material,
            const std::optional<Rect>& clip);

}  // namespace FlowLight

}  // namespace platform
