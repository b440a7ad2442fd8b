#pragma once

#include "platform/render/CameraView.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

enum class SpriteDrawMode { Simple, Tiled };

// The sorting group a renderer belongs to: the group sorts as one unit at its own layer and
// order, and its members sort among themselves inside it.
struct SortingGroupKey {
    uint64_t id = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
};

// Where a draw falls in the order and which cameras see it.
struct DrawSorting {
    int32_t sortingLayer = 0;  // value from SortingLayers
    int32_t orderInLayer = 0;
    std::optional<SortingGroupKey> group;
    int32_t layer = 0;         // object layer, matched against camera culling masks
    // Non-zero: the draw belongs to that screen overlay (a UI canvas) and only the overlay's own
    // camera sees it; world cameras see only draws of overlay 0.
    uint64_t screenOverlay = 0;
};

// How a draw's pixels are put down: the material (null: the default style) and the stencil
// mask, a world area outside which nothing of the draw shows.
struct DrawStyle {
    std::shared_ptr<const Material> material;
    std::optional<Rect> mask;
};

struct SpriteDraw {
    std::shared_ptr<const Sprite> sprite;
    Vector3 position;
    Vector2 scale{1.0f, 1.0f};    // a negative component mirrors the sprite on that axis
    float rotation = 0.0f;     // degrees, counter-clockwise about the pivot
    Color color;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size;                 // tiled mode: the area in world units (before scale) filled with tiles
    DrawSorting sorting;
    DrawStyle style;

    // The unrotated world area the draw covers; empty without a sprite.
    Rect worldRect() const;
};

struct TextDraw {
    std::string text;
    std::shared_ptr<const Font> font;
    Vector3 position;
    Vector2 scale{1.0f, 1.0f};
    float pixelsPerUnit = 100.0f;  // font pixels per world unit
    Vector2 pivot{0.5f, 0.5f};        // anchor of the text block, normalised from its bottom-left
    Color color;
    DrawSorting sorting;
    DrawStyle style;
};

// One corner of a mesh: world position, colour and texture coordinates (0..1 from the top-left).
struct MeshVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> indices;  // three per triangle
};

// Coloured, optionally textured triangles in world space: sliced and filled images, glyph quads
// with per-vertex colours, flat panels. Without a texture the triangles are filled with their colours.
struct MeshDraw {
    std::shared_ptr<const Texture> texture;
    std::shared_ptr<const MeshData> mesh;
    DrawSorting sorting;
    DrawStyle style;
};

// One recorded draw. The world rectangle is the unrotated area the draw covers.
struct DrawCommand {
    enum class Kind { Sprite, Text, Mesh };

    Kind kind = Kind::Sprite;
    std::string name;                       // sprite name, or the text
    std::shared_ptr<const Sprite> sprite;   // sprite draws
    std::shared_ptr<const Font> font;       // text draws
    std::shared_ptr<const Texture> texture; // mesh draws (may be empty)
    std::shared_ptr<const MeshData> mesh;   // mesh draws
    Rect worldRect;
    Vector3 position;                          // the pivot in world space
    float rotation = 0.0f;
    Color color;                            // the draw's colour times its material's tint
    BlendMode blend = BlendMode::Alpha;
    std::string material;                   // the material's name, empty for the default style
    std::optional<Rect> mask;               // world area the draw is clipped to
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 tileSize;                          // tiled draws: world size of one tile
    DrawSorting sorting;
    int32_t camera = -1;                    // index into the frame's cameras once sorted
    uint64_t sequence = 0;                  // submission order within the frame
};

// The sorted result of one frame: every camera in drawing order and, per camera, what it sees.
struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<DrawCommand> commands;
    Vector2 screenSize;
    int64_t frameIndex = 0;
};

// Collects the draws of a frame and sorts them by camera, then sorting layer, sorting group,
// order in layer, and submission order.
class DrawList {
public:
    void clear();
    // Returns the world area recorded for the draw (empty without a sprite).
    Rect submit(const SpriteDraw& draw);
    void submit(const TextDraw& draw);
    void submit(const MeshDraw& draw);
    const std::vector<DrawCommand>& submitted() const { return commands_; }

    // Cameras are taken in ascending depth (ties keep their order); a draw appears once for
    // every camera whose culling mask includes its layer.
    RenderFrame sort(std::vector<CameraView> cameras, Vector2 screenSize) const;
    // The same, written into a frame whose buffers are reused from one frame to the next; the
    // commands are moved there rather than copied, and the list is left empty.
    void takeSorted(RenderFrame& frame, std::vector<CameraView> cameras, Vector2 screenSize);

private:
    // Where a command falls in the order, worked out once when it is submitted.
    struct SortKey {
        int32_t outerLayer;
        int32_t outerOrder;
        uint64_t unit;  // group's first submission, or the draw's own
        int32_t innerLayer;
        int32_t innerOrder;
        uint64_t sequence;  // unique, so the order is total and needs no stable sort

        bool operator<(const SortKey& other) const;
        bool operator==(const SortKey& other) const = default;
    };

    // A command is built in place: begun at the end of the list, filled in, then finished with
    // its style and sort key.
    DrawCommand& begin(DrawCommand::Kind kind);
    void finish(DrawCommand& command, const DrawStyle& style);

    std::vector<DrawCommand> commands_;
    std::vector<SortKey> keys_;
    // First submission of each sorting group: groups stay together and keep their place on ties.
    std::unordered_map<uint64_t, uint64_t> groupFirstSequence_;
    std::vector<SortKey> lastKeys_;  // the last sorted frame's keys, in submission order
    std::vector<uint64_t> order_;    // their sorted order: command indices
    std::vector<int32_t> lastViewer_;  // per command, while sorting: the last camera that sees it
};

}  // namespace platform
