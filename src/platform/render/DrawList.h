#pragma once

#include "platform/core/Transform.h"
#include "platform/render/CameraView.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

enum class SpriteDrawMode : uint8_t { Simple, Tiled };

// The sorting group a renderer belongs to: the group sorts as one unit at its own layer and
// order, and its members sort among themselves inside it.
struct SortingGroupKey {
    uint64_t id = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    friend bool operator==(const SortingGroupKey&, const SortingGroupKey&) = default;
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
    friend bool operator==(const DrawSorting&, const DrawSorting&) = default;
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

// One quad of a mesh: a sprite placed in a renderer's local space, with its own colour and an
// optional label that the renderer draws over it.
struct MeshQuad {
    std::shared_ptr<const Sprite> sprite;
    Vector2 localPosition;
    Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, on top of the renderer's
    Color color;
    std::string label;
};

// The quads of one renderer (a skeleton's bones, a system's particles), drawn together: each
// becomes a sprite draw of its own, placed by the renderer's world map, scale, turn and colour,
// with the renderer's sorting and style. Quads without a sprite draw nothing.
struct SpriteBatch {
    std::span<const MeshQuad> quads;
    Affine2D world;
    Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    Color color;
    DrawSorting sorting;
    DrawStyle style;

    // Where a quad lands in the world.
    struct Placed {
        Vector3 position;
        Vector2 scale;
        float rotation;
        Color color;
    };
    Placed place(const MeshQuad& quad) const {
        return {world.Apply(Vector3(quad.localPosition)), {quad.scale.x * scale.x, quad.scale.y * scale.y},
                rotation + quad.rotation, color * quad.color};
    }
    // The unrotated world area the quads cover; empty without a sprite.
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
    // The vertices' world bounds (BoundsOf), when whoever filled the mesh worked them out: a mesh
    // drawn unchanged frame after frame need not be measured each time. Unset: measured on submit.
    std::optional<Rect> bounds = std::nullopt;

    // The smallest rectangle that holds every vertex (empty at the origin without vertices).
    static Rect BoundsOf(const MeshData& mesh);
};

// What a run of draws from one renderer shares: where they sort and the area that clips them.
struct DrawState {
    DrawSorting sorting;
    std::optional<Rect> mask;  // world area the draws are clipped to
    friend bool operator==(const DrawState&, const DrawState&) = default;
};

inline const DrawState kDefaultDrawState{};

// What the draw commands of one frame point at: the sprites, fonts, textures, meshes and
// materials they draw, their texts and their states. The frame holds them until it is cleared, so
// its commands stay valid while their owners let go.
//
// Most frames hold what the frame before held, in the same order. A recording that follows the
// holds of the frame it will replace (its basis, shared with that frame) counts nothing while it
// repeats them; from the first hold that differs it keeps a list of its own.
class FrameResources {
public:
    FrameResources() = default;
    // Commands point into the kept texts and states, so a frame's resources move but are never copied.
    FrameResources(const FrameResources&) = delete;
    FrameResources& operator=(const FrameResources&) = delete;
    // A moved-from one is empty.
    FrameResources(FrameResources&& other) noexcept { *this = std::move(other); }
    FrameResources& operator=(FrameResources&& other) noexcept;

    // Holds the resource for the frame and returns it (null stays null).
    template <class T>
    T* hold(const std::shared_ptr<T>& resource) {
        if (!resource) return nullptr;
        // Most draws repeat resources held a moment before (bones, glyph meshes of one atlas):
        // a small table of recent ones keeps each from being held once per draw.
        const void*& recent = recent_[(reinterpret_cast<std::uintptr_t>(resource.get()) * 0x9E3779B97F4A7C15u) >> 54];
        if (recent != resource.get()) {
            recent = resource.get();
            if (held_ < repeatable_ && (*holds_)[held_].get() == resource.get()) ++held_;
            else holdNew(resource);
        }
        return resource.get();
    }
    // Copies that live as long as the frame.
    std::string_view keep(std::string_view text) { return texts_.emplace_back(text); }
    const DrawState* keep(const DrawState& state) { return &states_.emplace_back(state); }
    // Hands what was held and kept to the frame, which lets go of what it held before; this
    // starts again empty, with the frame's holds as its basis.
    void passTo(FrameResources& frame);
    // Lets go of everything held and kept (a basis shared with a frame stays that frame's).
    void clear();

private:
    using Holds = std::vector<std::shared_ptr<const void>>;

    // Holds a resource that the basis does not have at this place.
    void holdNew(std::shared_ptr<const void> resource);
    // Makes the holds so far a list of this frame's own (the basis is left to its frame).
    void ownHolds();

    std::shared_ptr<Holds> holds_;  // the first held_ are this frame's; shared: the basis
    std::size_t held_ = 0;
    std::size_t repeatable_ = 0;    // the basis's size; 0 once the list is this frame's own
    std::shared_ptr<Holds> spare_;  // a list let go of, kept for its capacity
    std::array<const void*, 1024> recent_{};  // by the top 10 bits of a multiplicative hash
    // Deques, so that nothing kept moves while a command points at it.
    std::deque<std::string> texts_;
    std::deque<DrawState> states_;
};

// One recorded draw. The world rectangle is the unrotated area the draw covers. A command points
// at what it draws and at the state it shares with its neighbours; the frame it belongs to holds
// those (RenderFrame::resources), so it is plain data, cheap to make, copy and drop.
struct DrawCommand {
    enum class Kind : uint8_t { Sprite, Text, Mesh };

    Kind kind = Kind::Sprite;
    BlendMode blend = BlendMode::Alpha;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    bool flipX = false;
    bool flipY = false;
    int32_t camera = 0;                     // index into the frame's cameras, set when sorted
    std::string_view name;                  // sprite name, the text, or the mesh's texture name ("mesh")
    const Sprite* sprite = nullptr;         // sprite draws
    const Font* font = nullptr;             // text draws
    const Texture* texture = nullptr;       // mesh draws (may be null)
    const MeshData* mesh = nullptr;         // mesh draws
    const DrawState* state = &kDefaultDrawState;  // sorting and mask, shared with its neighbours
    Rect worldRect;
    Vector3 position;                       // the pivot in world space
    float rotation = 0.0f;
    Color color;                            // the draw's colour times its material's tint
    std::string_view material;              // the material's name, empty for the default style
    Vector2 tileSize;                       // tiled draws: world size of one tile
    uint64_t sequence = 0;                  // submission order within the frame

    const DrawSorting& sorting() const { return state->sorting; }
    const std::optional<Rect>& mask() const { return state->mask; }
};

// The sorted result of one frame: every camera in drawing order and, per camera, what it sees.
// It holds what its commands point at until the next frame replaces it.
struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<DrawCommand> commands;
    FrameResources resources;
    Vector2 screenSize;
    int64_t frameIndex = 0;
};

// Collects the draws of a frame and sorts them by camera, then sorting layer, sorting group,
// order in layer, and submission order.
class DrawList {
public:
    void clear();
    // Returns the world area recorded for the draws (empty without a sprite).
    Rect submit(const SpriteDraw& draw);
    Rect submit(const SpriteBatch& batch);
    void submit(const TextDraw& draw);
    void submit(const MeshDraw& draw);
    const std::vector<DrawCommand>& submitted() const { return commands_; }

    // Sorts the draws into the frame, whose buffers are reused from one frame to the next, and
    // leaves the list empty. Cameras are taken in ascending depth (ties keep their order); a draw
    // appears once for every camera whose culling mask includes its layer.
    void takeSorted(RenderFrame& frame, std::vector<CameraView> cameras, Vector2 screenSize);

private:
    // Where a command falls in the order.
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

    // Finishes the command just placed at the list's end with its sorting and style.
    void add(DrawCommand& command, const DrawSorting& sorting, const DrawStyle& style);
    // Tints and blends the command by its material, which the frame holds.
    void applyMaterial(DrawCommand& command, const std::shared_ptr<const Material>& material);
    // Gives the command a state of its own and notes whether the frame still needs sorting.
    void startState(DrawCommand& command, const DrawSorting& sorting, const DrawStyle& style);
    // Fills in a batch quad's sprite draw, all but its sorting and style.
    void placeQuad(DrawCommand& command, const SpriteBatch& batch, const MeshQuad& quad);
    SortKey keyOf(const DrawCommand& command);
    // The commands' indices in drawing order.
    const std::vector<uint64_t>& sortedOrder();

    std::vector<DrawCommand> commands_;
    FrameResources resources_;  // what the submitted commands point at
    // First submission of each sorting group: groups stay together and keep their place on ties.
    std::unordered_map<uint64_t, uint64_t> groupFirstSequence_;
    const DrawState* lastState_ = nullptr;  // the last submitted draw's
    SortKey lastKey_{};               // the last draw's that brought a new state
    bool inSubmissionOrder_ = true;   // the draws so far came in drawing order
    bool oneView_ = true;             // the draws so far share the first one's layer and overlay
    std::vector<SortKey> keys_;       // while sorting
    std::vector<SortKey> lastKeys_;   // the last sorted frame's keys, in submission order
    std::vector<uint64_t> order_;     // their sorted order: command indices
};

}  // namespace platform
