/*
 * Puts offset copies of a mesh's quads, recoloured to the effect colour, ahead of the originals,
 * so 10 quads become 20 for a shadow and 50 for an outline.
 */
#include "platform/ui/ShadowEffect.h"

#include <vector>

namespace platform {

void ShadowEffect::ModifyMesh(UIMesh& mesh) {
    std::vector<Vector2> offsets{effectDistance};
    if (style == Style::Outline) {
        const Vector2 d = effectDistance;
        offsets = {d, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    }
    std::vector<UIQuad> quads;
    quads.reserve(mesh.quads().size() * (offsets.size() + 1));
    for (const Vector2 offset : offsets) {
        for (UIQuad copy : mesh.quads()) {
            for (UIVertex& v : copy.corners) {
                v.position = v.position + offset;
                // A vertex alpha of 0.5 under an effect alpha of 0.5 gives 0.25, so a fading
                // graphic fades its copies too.
                const float alpha = useGraphicAlpha ? v.color.a * effectColor.a : effectColor.a;
                v.color = {effectColor.r, effectColor.g, effectColor.b, alpha};
            }
            quads.push_back(copy);
        }
    }
    quads.insert(quads.end(), mesh.quads().begin(), mesh.quads().end());  // the graphic itself on top
    mesh.quads() = std::move(quads);
}

}  // namespace platform
