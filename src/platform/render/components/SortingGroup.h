#pragma once

#include "platform/core/Component.h"

#include <string>

namespace platform {

// Makes the renderers of its object and descendants sort as one unit at the group's sorting
// layer and order; inside the group they sort by their own.
class SortingGroup : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }

    // Fields: "sortingLayer" (name), "sortingOrder".
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string sortingLayerName_ = "Default";
    int32_t sortingOrder_ = 0;
};

}  // namespace platform
