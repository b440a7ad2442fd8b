/*
 * Advances the shine's clock in Update and paints the band into the vertex colours in ModifyMesh.
 * Both use time_: up to duration the band is drawn, and beyond it, during the loop delay, the mesh
 * is left as built.
 */
#include "ui/tags/UIShiny.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

void UIShiny::Update() {
    if (!playing_) return;
    time_ += time().deltaTime();
    if (time_ < duration + (loop ? loopDelay : 0.0f)) return;
    if (loop)
        time_ = 0.0f;
    else
        playing_ = false;
}

void UIShiny::ModifyMesh(platform::UIMesh& mesh) {
    if (!playing_ || time_ > duration || mesh.quads().empty()) return;
    float left = mesh.quads().front().corners[0].position.x, right = left;
    for (const auto& quad : mesh.quads())
        for (const auto& corner : quad.corners) {
            left = std::min(left, corner.position.x);
            right = std::max(right, corner.position.x);
        }
    const float span = std::max(right - left, 1.0f);
    const float centre = left + progress() * span;
    // Half the band's width, at least one unit so the division below is never by zero. For a mesh
    // from 0 to 200 and width 0.25 it is 25; at progress 0.5 a corner at 110 gains 0.6 * (1 - 10 /
    // 25) = 0.36.
    const float half = std::max(width * span * 0.5f, 1.0f);
    for (auto& quad : mesh.quads())
        for (auto& corner : quad.corners) {
            const float glow = brightness * std::max(0.0f, 1.0f - std::abs(corner.position.x - centre) / half);
            corner.color = {std::min(corner.color.r + glow, 1.0f), std::min(corner.color.g + glow, 1.0f),
                            std::min(corner.color.b + glow, 1.0f), corner.color.a};
        }
}
