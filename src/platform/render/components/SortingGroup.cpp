/*
 * Reads a sorting group's layer name and order from scene fields, with the current values as
 * fallbacks.
 */
#include "platform/render/components/SortingGroup.h"

#include "platform/render/components/FieldReaders.h"

namespace platform {

void SortingGroup::ReadFields(const nlohmann::json& fields) {
    sortingLayerName_ = readField(fields, "sortingLayer", sortingLayerName_);
    sortingOrder_ = readField(fields, "sortingOrder", sortingOrder_);
}

}  // namespace platform
