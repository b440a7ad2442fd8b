#pragma once

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class Renderer;
class SortingGroup;

// Whether a renderer shows only inside the area of a sprite mask.
enum class SpriteMaskInteraction { None, VisibleInsideMask };

// Base of every component that draws: where it sorts (sorting layer by name, order in layer),
// its colour, its material, its mask, and the object layer that camera culling masks test.
class RendererComponent : public Component {
public:
    RendererComponent() = default;
    // A copy draws alike but owns its own copy of an own material, and starts unseen.
    RendererComponent(const RendererComponent& other);

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
    // Object layer 0..31: the renderer's own when set (field "layer"), else its object's.
    int32_t layer() const;
    void SetLayer(int32_t layer) { layer_ = layer; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // The material shared with other renderers (the library's, by the field "material"); null
    // draws with the default style. material() gives this renderer its own copy first.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material* material();

    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }

    // Whether any camera saw this renderer in the last drawn frame; OnBecameVisible and
    // OnBecameInvisible of the object's components follow its changes.
    bool isVisible() const { return visible_; }
    // The world area this renderer covers now; empty when it draws nothing.
    virtual Rect bounds() const { return {}; }

    // Fields: "sortingLayer" (name), "sortingOrder", "layer", "color" ([r, g, b, a]),
    // "material" (name), "maskInteraction" ("None" or "VisibleInsideMask").
    void ReadFields(const nlohmann::json& fields) override;

    // Adds this frame's draw; sorting carries the resolved layer, order and group.
    virtual void Submit(Renderer& renderer, const DrawSorting& sorting) = 0;
    // Where this renderer sorts: the sorting layer value of its name (unknown names sort as
    // "Default") and the group, the nearest enabled sorting group among its object and parents
    // (the render walk finds it on its way down; null for none).
    DrawSorting ResolveSorting(const Renderer& renderer, const SortingGroup* group) const;
    // The material and the mask area of this frame's draw.
    DrawStyle ResolveStyle() const;

protected:
    // Submit records the area of the draw it made, so that the visibility test of the frame
    // does not work the draw out a second time.
    void SetDrawnBounds(Rect area) { drawnBounds_ = area; }

private:
    friend class RenderSystem;
    void SetVisible(bool visible);

    std::string sortingLayerName_ = "Default";
    int32_t sortingOrder_ = 0;
    int32_t layer_ = -1;  // -1: the object's layer
    Color color_;
    mutable std::string pendingMaterialName_;  // named by the scene, looked up on first use
    mutable std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    bool visible_ = false;
    int64_t seenInFrame_ = -1;  // index of the last drawn frame in which a camera saw it
    std::optional<Rect> drawnBounds_;  // set by this frame's Submit, when it knows its area
};

}  // namespace platform
