#pragma once

#include "world/mapitems/MapItemBase.h"

#include <cstdint>
#include <string>

namespace platform {
class GameObject;
}  // namespace platform

// The object templates the town copies to make a mist, a plain map item, a box, a gas cloud or
// a skeletal item (template names).
struct MainTownTemplates {
    std::string templateMist;
    std::string templateMapItem;
    std::string templateMapBox;
    std::string templateMapGas;
    std::string templateMapSkeleton;
};

// Builds map items from the town's templates.
class MapItemFactory {
public:
    // The new item under the parent, carrying the requested id and type; null (with a warning)
    // for an unknown type or a missing template.
    static MapItemBase* Create(int32_t mapItemId, int32_t mapItemType, const MainTownTemplates& templates,
                               platform::GameObject* parent);

private:
    template <typename T>
    static T* Clone(const std::string& templateName, platform::GameObject* parent);
};
