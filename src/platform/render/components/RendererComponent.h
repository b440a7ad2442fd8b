#pragma once

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

#include <string>

namespace platform {

class Renderer;

// Base of every component that draws: where it sorts (sorting layer by name, order in layer),
// its colour, and the object layer that camera culling masks test.
class RendererComponent : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
    // Object layer 0..31 (the scene objects carry none of their own).
    int32_t layer() const { return layer_; }
    void SetLayer(int32_t layer) { layer_ = layer; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // Fields: "sortingLayer" (name), "sortingOrder", "layer", "color" ([r, g, b, a]).
    void ReadFields(const nlohmann::json& fields) override;

    // Adds this frame's draw; sorting carries the resolved layer, order and group.
    virtual void Submit(Renderer& renderer, const DrawSorting& sorting) = 0;
    // Where this renderer sorts: the sorting layer value of its name (unknown names sort as
    // "Default") and the nearest enabled sorting group among its object and parents.
    DrawSorting ResolveSorting(const Renderer& renderer) const;

private:
    std::string sortingLayerName_ = "Default";
    int32_t sortingOrder_ = 0;
    int32_t layer_ = 0;
    Color color_;
};

}  // namespace platform
