#pragma once
// The tiles of the tower map's three layers, each list from the lowest tile to the highest, and
// what the map shows at its top: the top cloud and the two top bounds of the scroll camera.
//
// A layer is either a list of tile paths below the map's root, or built at creation from an
// object template: {"template": "map_tower", "count": 4, "parent": "Foregroud"} stacks that many
// copies upward from the parent's origin, numbered 1, 2, ...

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "world/map/BoxBounds.h"
#include "world/map/ScrollingWidget.h"

namespace InfinityLevel {

class InfinityLevelConfig : public platform::Component {
public:
    using WidgetList = std::vector<platform::ObjectRef<ScrollingWidget>>;

    // Orders background tiles by height, those less than one unit apart alike.
    struct WidgetComparer {
        static int32_t Compare(const ScrollingWidget& l, const ScrollingWidget& r);
    };

    // A layer holds at most this many tiles (a few per screen are enough).
    static constexpr int32_t kMaxTilesPerLayer = 64;

    WidgetList BackrgoudScrollingWidgets;
    WidgetList MiddlegroudScrollingWidgets;
    WidgetList ForegroudScrollingWidgets;
    platform::ObjectRef<platform::GameObject> TopCloud;
    platform::ObjectRef<BoxBounds> TopLimitBounds;
    platform::ObjectRef<BoxBounds> MaxTopLimitBounds;

    // The list of a layer by its RenderLayerType value; null for other values.
    WidgetList* Layer(int32_t layerType);

    // Fields: the three lists (above), "TopCloud", "TopLimitBounds", "MaxTopLimitBounds" (paths).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Fills the list from its description; tiles that are missing or have no height are left
    // out with a warning, so every list holds only tiles the map can stack.
    void Resolve(const nlohmann::json& description, WidgetList& list, const char* layerName);
    void Build(const nlohmann::json& description, WidgetList& list, const char* layerName);

    nlohmann::json layers_[3];
    std::string topCloudPath_, topLimitPath_, maxTopLimitPath_;
};

}  // namespace InfinityLevel
