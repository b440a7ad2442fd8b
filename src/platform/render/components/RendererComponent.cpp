#include "platform/render/components/RendererComponent.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/SortingGroup.h"

namespace platform {

void RendererComponent::ReadFields(const nlohmann::json& fields) {
    sortingLayerName_ = readField(fields, "sortingLayer", sortingLayerName_);
    sortingOrder_ = readField(fields, "sortingOrder", sortingOrder_);
    layer_ = readField(fields, "layer", layer_);
    color_ = readColorField(fields, "color", color_);
}

DrawSorting RendererComponent::ResolveSorting(const Renderer& renderer) const {
    const SortingLayers& layers = renderer.sortingLayers();
    DrawSorting sorting;
    sorting.sortingLayer = layers.valueOf(sortingLayerName_).value_or(0);
    sorting.orderInLayer = sortingOrder_;
    sorting.layer = layer_;
    for (const GameObject* object = gameObject(); object; object = object->parent()) {
        const auto* group = object->GetComponent<SortingGroup>();
        if (group && group->isActiveAndEnabled()) {
            sorting.group = SortingGroupKey{group->instanceId(), layers.valueOf(group->sortingLayerName()).value_or(0),
                                            group->sortingOrder()};
            break;
        }
    }
    return sorting;
}

}  // namespace platform
