#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/UIMesh.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace platform {

class RectTransform;

// The settings a mesh was made from when they were last polled, for graphics and modifiers whose
// settings are plain fields: Poll keeps the current ones and answers whether they differ.
template <typename... T>
class PolledSettings {
public:
    bool Poll(const T&... now) {
        std::tuple<T...> current{now...};
        const bool changed = !(current == seen_);
        seen_ = std::move(current);
        return changed;
    }

private:
    std::tuple<T...> seen_{};
};

// Rewrites the geometry of the graphic on its object before it is drawn (outline, gradient,
// per-character effects of a label...). Enabled modifiers run in component order.
//
// A canvas builds a graphic's mesh again only when something it is made of changed, so a
// modifier must say when what it does changes: enabling, disabling and removing it does so
// itself; a change of its settings is found by PollMeshChange.
class MeshModifier : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
    // Asked by the canvas before each draw: whether ModifyMesh would now rewrite a mesh
    // differently from when it was last asked. A modifier whose settings are plain fields (or
    // that animates) compares them with those it saw then. The default has no settings.
    virtual bool PollMeshChange() { return false; }

protected:
    // The graphics on this object build their meshes again before the next draw.
    void SetGraphicsDirty();
    void OnEnable() override { SetGraphicsDirty(); }
    void OnDisable() override { SetGraphicsDirty(); }
};

// Base of everything a canvas draws: colour, a tint that selectables animate, whether the
// pointer can hit it, and the material it draws with, looked up by name in the renderer's
// material library (empty: the default style).
//
// Why a graphic is rebuilt: its mesh (in local rect space) is kept from one draw to the next and
// built again only when it is dirty (SetVerticesDirty, called by every setter that feeds the
// mesh, here and in subclasses, and by the modifiers on the object), when its rectangle changed,
// or when PollMeshChange finds a change. Placing it in the world (matrix, tint, canvas group
// alpha, mask clip, grey style) is redone only when one of those changed.
//
// A setting that changes only vertex colours (a typewriter's reveal) marks the colours dirty
// instead (SetColorsDirty): the subclass then rewrites the colours of the kept mesh (RecolorMesh)
// and the canvas copies only the quads that changed into what it draws. Where that cannot be done
// exactly (a modifier rewrote the mesh, the subclass declines) the mesh is built again.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color);
    Color tint() const { return tint_; }
    void SetTint(Color tint) {
        if (tint == tint_) return;
        tint_ = tint;
        restyled_ = true;
    }
    // Fades the tint to the colour over duration seconds (scaled or unscaled time), linearly;
    // without useAlpha the tint keeps its alpha. A new cross-fade replaces the running one; a
    // duration of 0 or less sets the colour at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    const std::string& material() const { return material_; }
    void SetMaterial(std::string name) {
        material_ = std::move(name);
        restyled_ = true;
    }
    // An own material (made from a style at run time, its properties animated); drawn instead of
    // the named one while set.
    const std::shared_ptr<Material>& customMaterial() const { return customMaterial_; }
    void SetCustomMaterial(std::shared_ptr<Material> material) {
        customMaterial_ = std::move(material);
        restyled_ = true;
    }

    RectTransform& rectTransform() const;

    // The mesh is built again before the next draw.
    void SetVerticesDirty() { verticesDirty_ = true; }
    // Only the colours of the mesh's vertices changed: they are rewritten before the next draw.
    void SetColorsDirty() { colorsDirty_ = true; }

    // The geometry in local rect space: the graphic's own quads, then the mesh modifiers of its
    // object (in its current rectangle, or the one given).
    UIMesh BuildMesh();
    UIMesh BuildMesh(const Rect& rect);
    // The same into the mesh, whose storage (and textures held) are reused.
    void BuildMesh(UIMesh& mesh, const Rect& rect);
    // Whether a world point hits this graphic (its rectangle by default).
    virtual bool Raycast(Vector2 world) const;

    // Fields: "color" ([r, g, b, a]), "raycastTarget", "material".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // Quads [begin, end) of a mesh.
    struct QuadRange {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool empty() const { return begin >= end; }
    };

    // Fills the mesh with the graphic's own quads in the rectangle. The mesh may still hold the
    // quads of an earlier build (their storage is reused): they are to be replaced, not added to.
    virtual void PopulateMesh(UIMesh& mesh, const Rect& rect) = 0;
    // After SetColorsDirty: rewrites the colours of the mesh, as this graphic last populated it
    // (no modifier since), to those a build would give now, and returns the quads that changed;
    // none: it cannot, and the mesh is built again.
    virtual std::optional<QuadRange> RecolorMesh(UIMesh& /*mesh*/) { return std::nullopt; }
    // Whether the mesh is the one the canvas keeps and draws (not a copy built for someone else).
    bool IsKeptMesh(const UIMesh& mesh) const { return &mesh == &drawn_.local; }
    // As a modifier's: a subclass whose mesh follows plain fields or other objects compares them
    // with what it saw when last asked. Asked before each draw.
    virtual bool PollMeshChange() { return false; }
    void OnEnable() override { SetVerticesDirty(); }
    // Sets one of the settings the mesh is made of; a new value makes the mesh dirty (or only its
    // colours, for a setting that only colours its vertices). Returns whether the value was new.
    enum class Feeds { Mesh, Colors };
    template <typename T>
    bool ChangeMeshSetting(T& setting, T value, Feeds feeds = Feeds::Mesh) {
        if (setting == value) return false;
        setting = std::move(value);
        if (feeds == Feeds::Colors)
            SetColorsDirty();
        else
            SetVerticesDirty();
        return true;
    }

private:
    friend class Canvas;
    // What RefreshMesh did to the kept mesh: built it again, or recoloured some of its quads.
    struct MeshRefresh {
        bool rebuilt = false;
        QuadRange recolored;
    };
    // Brings the kept mesh up to date for the rectangle when something it is made of changed.
    MeshRefresh RefreshMesh(const Rect& rect);
    // Whether, as far as the graphic knows, it draws exactly as at its last draw (the canvas
    // knows whether its rectangle, placement, alpha and clip stayed): nothing marked, no tint or
    // material set since, the default style (a named material is looked up again each draw), and
    // PollMeshChange finds no change. A change it finds is kept for RefreshMesh.
    bool DrawsAsBefore() {
        if (verticesDirty_ || colorsDirty_ || restyled_ || customMaterial_ || !material_.empty()) return false;
        polledChange_ = PollMeshChange();
        return !polledChange_;
    }
    // Builds the mesh; returns whether a modifier rewrote it.
    bool Build(UIMesh& mesh, const Rect& rect);

    // What the canvas last drew of this graphic: drawn again as it was while its mesh stays
    // the same and it sits at the same place, with the same tint, clip and style.
    struct Drawn {
        UIMesh local;  // as built, in local rect space
        Rect rect;     // the rectangle it was built in
        bool modified = false;  // a modifier rewrote it
        Affine2D world;
        Color tint;
        std::optional<Rect> clip;
        bool grey = false;
        std::vector<UIMesh::Run> runs;
        UIMesh::Buffers buffers;  // of the runs
    };

    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
    std::string material_;
    std::shared_ptr<Material> customMaterial_;
    bool verticesDirty_ = true;
    bool colorsDirty_ = false;
    bool restyled_ = true;        // tint or material set since the last draw
    bool polledChange_ = false;   // found by DrawsAsBefore, for RefreshMesh
    Drawn drawn_;
};

}  // namespace platform
