#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/UIMesh.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class RectTransform;

// Rewrites the geometry of the graphic on its object before it is drawn (outline, gradient,
// per-character effects of a label...). Enabled modifiers run in component order.
class MeshModifier : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
};

// Base of everything a canvas draws: colour, a tint that selectables animate, whether the
// pointer can hit it, and the material it draws with, looked up by name in the renderer's
// material library (empty: the default style).
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // Fades the tint to the colour over duration seconds (scaled or unscaled time), linearly;
    // without useAlpha the tint keeps its alpha. A new cross-fade replaces the running one; a
    // duration of 0 or less sets the colour at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    const std::string& material() const { return material_; }
    void SetMaterial(std::string name) { material_ = std::move(name); }
    // An own material (made from a style at run time, its properties animated); drawn instead of
    // the named one while set.
    const std::shared_ptr<Material>& customMaterial() const { return customMaterial_; }
    void SetCustomMaterial(std::shared_ptr<Material> material) { customMaterial_ = std::move(material); }

    RectTransform& rectTransform() const;

    // The geometry in local rect space: the graphic's own quads, then the mesh modifiers of its
    // object.
    UIMesh BuildMesh();
    // Whether a world point hits this graphic (its rectangle by default).
    virtual bool Raycast(Vector2 world) const;

    // Fields: "color" ([r, g, b, a]), "raycastTarget", "material".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    virtual void PopulateMesh(UIMesh& mesh, const Rect& rect) = 0;

private:
    friend class Canvas;
    // What the canvas last drew of this graphic: drawn again as it was while the graphic builds
    // the same mesh at the same place, with the same tint, clip and style.
    struct Drawn {
        UIMesh local;  // as built, in local rect space
        Affine2D world;
        Color tint;
        std::optional<Rect> clip;
        bool grey = false;
        std::vector<UIMesh::Run> runs;
    };

    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
    std::string material_;
    std::shared_ptr<Material> customMaterial_;
    Drawn drawn_;
};

}  // namespace platform
