/*
 * Holds what the drawing components share: scene fields, the material, and the sorting and style
 * that a draw is submitted with. A material named by a field stays a name until sharedMaterial()
 * is called, so reading fields needs no render system. ResolveStyle goes through that same lookup,
 * and ResolveSorting works from the current fields and the group it is given. SetVisible turns a
 * change of visibility into callbacks on the object's components.
 */
#include "platform/render/components/RendererComponent.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteMask.h"

namespace platform {

// A shared material stays shared by pointer, and a name still waiting is copied too, so the copy
// does its own lookup.
RendererComponent::RendererComponent(const RendererComponent& other)
    : Component(other),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_),
      layer_(other.layer_),
      color_(other.color_),
      pendingMaterialName_(other.pendingMaterialName_),
      material_(other.ownMaterial_ && other.material_ ? other.material_->Copy() : other.material_),
      ownMaterial_(other.ownMaterial_),
      maskInteraction_(other.maskInteraction_) {}

void RendererComponent::ReadFields(const nlohmann::json& fields) {
    sortingLayerName_ = readField(fields, "sortingLayer", sortingLayerName_);
    sortingOrder_ = readField(fields, "sortingOrder", sortingOrder_);
    layer_ = readField(fields, "layer", layer_);
    color_ = readColorField(fields, "color", color_);
    pendingMaterialName_ = readField<std::string>(fields, "material", pendingMaterialName_);
    // An absent field keeps the setting; any text other than "VisibleInsideMask" turns masking
    // off.
    if (fields.contains("maskInteraction"))
        maskInteraction_ = fields.at("maskInteraction").get<std::string>() == "VisibleInsideMask"
                               ? SpriteMaskInteraction::VisibleInsideMask
                               : SpriteMaskInteraction::None;
}

int32_t RendererComponent::layer() const {
    // Any negative value counts as unset; without an object the result is 0.
    if (layer_ >= 0) return layer_;
    return gameObject() ? gameObject()->layer() : 0;
}

const std::shared_ptr<Material>& RendererComponent::sharedMaterial() const {
    if (!pendingMaterialName_.empty()) {
        if (RenderSystem* system = RenderSystem::Of(engine()))
            material_ = system->renderer().materials().Find(pendingMaterialName_);
        // Cleared even when there was no render system: the lookup is tried once, and material_
        // then keeps its earlier value.
        pendingMaterialName_.clear();
    }
    return material_;
}

void RendererComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    // A name left waiting would make the next sharedMaterial() overwrite the material set here.
    pendingMaterialName_.clear();
    material_ = std::move(material);
    ownMaterial_ = false;
}

Material* RendererComponent::material() {
    if (!ownMaterial_) {
        const auto& shared = sharedMaterial();
        // Later calls return this same copy, until SetSharedMaterial ends the ownership.
        material_ = shared ? shared->Copy() : std::make_shared<Material>("Default");
        ownMaterial_ = true;
    }
    return material_.get();
}

DrawStyle RendererComponent::ResolveStyle() const {
    DrawStyle style;
    style.material = sharedMaterial();
    if (maskInteraction_ == SpriteMaskInteraction::VisibleInsideMask) {
        if (const SpriteMask* mask = SpriteMask::For(*gameObject())) style.mask = mask->area();
        else style.mask = Rect{};  // no mask in the scene: nothing shows inside one
    }
    return style;
}

void RendererComponent::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Set before the callbacks, so one that asks isVisible() gets the new state.
    visible_ = visible;
    const auto components = gameObject()->components();  // a callback may add components
    // The copied list may still hold a component that an earlier callback destroyed.
    for (const auto& component : components)
        if (!component->IsDestroyed()) {
            if (visible)
                component->OnBecameVisible();
            else
                component->OnBecameInvisible();
        }
}

DrawSorting RendererComponent::ResolveSorting(const Renderer& renderer, const SortingGroup* group) const {
    const SortingLayers& layers = renderer.sortingLayers();
    DrawSorting sorting;
    sorting.sortingLayer = layers.valueOf(sortingLayerName_).value_or(0);
    sorting.orderInLayer = sortingOrder_;
    sorting.layer = layer();
    if (group)
        sorting.group = SortingGroupKey{group->instanceId(), layers.valueOf(group->sortingLayerName()).value_or(0),
                                        group->sortingOrder()};
    return sorting;
}

}  // namespace platform
