#pragma once

#include "platform/render/components/RendererComponent.h"

#include <optional>
#include <vector>

namespace platform {

class Graphic;
class MeshModifier;

// The root of a UI tree. A screen canvas (the default) is drawn over the screen: its rectangle
// is the screen divided by the scale factor (its canvas scaler's, when it has one), so UI units
// are screen pixels at scale 1. A world canvas keeps its own rectangle and transform and is drawn
// by the world cameras like a sprite (labels over buildings), hit through the main camera. Each
// rebuild lays out the tree top-down (rect transforms, layout groups) and lists its graphics in
// drawing order with what their canvas groups and masks make of them; the canvas then draws
// them (a screen canvas through its own screen camera, over every world camera) in its sorting order.
// A graphic whose mesh and placement did not change is drawn from what it drew before (see Graphic).
// A canvas below another canvas draws separately in its own sorting order.
//
// The walk is skipped while nothing it reads changed: the scene counts every change to objects,
// components, transforms, rect transforms, canvas groups and canvases (SceneChanges), and a
// rebuild that finds the count as its last walk left it keeps that walk's list (a transform's
// turn or scale counts only where a mask's world rectangle is read). What has no
// such signal is asked every rebuild: the mesh modifiers the walk met poll their settings, and
// a canvas whose walk met a layout group (its settings are plain fields) walks every time.
// A graphic's own marks (SetVerticesDirty, SetColorsDirty, its PollMeshChange, a tint or
// material set) are read when it is drawn, not by the walk; while the count also stayed since
// the last draw, a graphic without such a mark is drawn again from the runs it drew.
class Canvas : public RendererComponent {
public:
    struct Entry {
        Graphic* graphic = nullptr;   // valid until the next rebuild
        float alpha = 1.0f;           // product of the canvas groups above
        bool blocksRaycasts = true;
        bool interactable = true;
        std::optional<Rect> clip;     // world rectangle of the masks above
        Rect rect;                    // the graphic's rectangle in its local space
    };

    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { SetPlacement(renderMode_, mode); }
    float scaleFactor() const { return scaleFactor_; }
    Vector2 screenSize() const { return screen_; }

    // Lays the tree out and refreshes the drawing list (see above for when it is kept).
    void Rebuild();
    const std::vector<Entry>& entries() const { return entries_; }
    // Whether the canvas groups above the object (and on it) leave it interactable.
    static bool IsInteractable(const GameObject& object);

    // Screen pixels to the canvas's world units: the same for a screen canvas, through the main
    // camera for a world canvas (none without one).
    std::optional<Vector2> ScreenToWorld(Vector2 screen) const;

    void Submit(Renderer& renderer, const DrawSorting& sorting) override;

    // Every active, enabled canvas of the engine's scenes, topmost (highest sorting order) first.
    static std::vector<Canvas*> AllOf(Engine& engine);
    // Lays out every canvas now, so rectangles are current before the next draw.
    static void ForceUpdateCanvases(Engine& engine);

protected:
    void Awake() override;

private:
    void PlaceRoot();
    // The walk over the tree that lays it out and lists its graphics.
    void Walk();
    // Whether the last walk's list still holds, after asking what has no change signal.
    bool Kept();

    // An object the rebuild is still to visit: the state above it (an index into states_) and
    // the rectangle of its parent's rect transform (none: the parent has none; the root of the
    // walk finds its own).
    struct Visit {
        GameObject* object;
        uint32_t state;
        std::optional<Rect> parentRect;
    };

    std::vector<Entry> entries_;
    // Kept for their capacity: the rebuild's walk, its states, the graphics of the object visited.
    std::vector<Visit> stack_;
    std::vector<Entry> states_;
    std::vector<Graphic*> graphics_;
    // What the last walk left: the scene's change counts after it (none before the first), the
    // modifiers it polled, whether it ran a layout group, whether it met a mask.
    std::optional<uint64_t> walked_;
    uint64_t walkedAny_ = 0;
    std::vector<MeshModifier*> modifiers_;
    bool laidOut_ = false;
    bool masked_ = false;
    // The scene's change count and the sorting at the last draw (none before the first).
    std::optional<uint64_t> submitted_;
    DrawSorting submittedSorting_;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.0f;
    Vector2 screen_{1280.0f, 720.0f};
};

}  // namespace platform
