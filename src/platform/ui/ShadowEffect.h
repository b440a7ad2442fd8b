#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

// A mesh effect that draws the graphic's quads again behind it in the effect colour: once,
// shifted by the distance (shadow), or four times, shifted to each diagonal (outline).
class ShadowEffect : public MeshModifier {
public:
    enum class Style { Shadow, Outline };

    Style style = Style::Shadow;
    Vector2 effectDistance{1.0f, -1.0f};
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // The copies take the alpha of each vertex they copy, times the effect colour's.
    bool useGraphicAlpha = true;

    void ModifyMesh(UIMesh& mesh) override;
    bool PollMeshChange() override { return polled_.Poll(style, effectDistance, effectColor, useGraphicAlpha); }

private:
    PolledSettings<Style, Vector2, Color, bool> polled_;
};

}  // namespace platform
