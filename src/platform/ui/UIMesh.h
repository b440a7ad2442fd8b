#pragma once

#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Renderer;

// One corner of a UI quad: position in the graphic's local rect space (later world space),
// per-vertex colour and texture coordinates (0..1 from the texture's top-left).
struct UIVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

// A textured quad; corners in the order top-left, top-right, bottom-right, bottom-left, so a
// glyph's left edge is corners 0 and 3 and its right edge corners 1 and 2.
struct UIQuad {
    std::shared_ptr<const Texture> texture;  // none: a flat colour
    UIVertex corners[4];
};

// The geometry a graphic builds each time it changes: quads that mesh modifiers may rewrite
// before drawing (glyph quads of a label, slices of an image).
class UIMesh {
public:
    std::vector<UIQuad>& quads() { return quads_; }
    const std::vector<UIQuad>& quads() const { return quads_; }
    void clear() { quads_.clear(); }

    // An axis-aligned quad over the local rectangle, showing the texture's uv rectangle
    // (uvMin top-left, uvMax bottom-right).
    void addRect(const std::shared_ptr<const Texture>& texture, Rect area, Vector2 uvMin, Vector2 uvMax, Color color);

    // Multiplies every vertex colour (canvas group alpha, button tint).
    void tint(Color factor);
    // Maps the quads to world space by the affine map.
    void transform(const Affine2D& localToWorld);
    // Cuts the (axis-aligned) quads to the world rectangle, adjusting texture coordinates.
    void clip(const Rect& world);

    // The quads as mesh draws (sorting and style left to the caller), one per run of quads
    // sharing a texture. With buffers, the meshes are filled into buffers the renderer has let
    // go of instead of new ones.
    using Run = MeshDraw;
    class Buffers;
    std::vector<Run> runs(Buffers* buffers = nullptr) const;
    // The same into the list, with every vertex mapped to world space and tinted on the way
    // (as transform and tint do, without a copy of the quads).
    void placeRuns(const Affine2D& localToWorld, Color factor, Buffers& buffers, std::vector<Run>& into) const;
    // After the colours of quads [begin, end) changed: rewrites their vertices' colours in runs
    // that placeRuns made of this mesh (same quads and factor), into copies from the buffers.
    void recolorRuns(std::size_t begin, std::size_t end, Color factor, Buffers& buffers, std::vector<Run>& runs) const;
    // Adds the quads as mesh draws, one per run.
    void submit(Renderer& renderer, const DrawSorting& sorting, const DrawStyle& style = {}) const;

private:
    template <typename Map>
    void mappedRuns(Map map, Buffers* buffers, std::vector<Run>& found) const;

    std::vector<UIQuad> quads_;
};

// The mesh data a graphic's runs are drawn from, kept to be filled again: a buffer is free once
// nothing but this holds it (the renderer drops a frame's draws when the next frame ends), so a
// graphic redrawn every frame allocates nothing.
class UIMesh::Buffers {
public:
    // A free buffer, emptied, or a new one.
    std::shared_ptr<MeshData> Take();

private:
    std::vector<std::shared_ptr<MeshData>> buffers_;
};

}  // namespace platform
