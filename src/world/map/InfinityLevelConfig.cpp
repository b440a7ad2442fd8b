/*
 * Turns the layer descriptions of a tower map into lists of tiles ready for stacking. ReadFields
 * only keeps the descriptions and paths; Awake then resolves each layer, either by looking up
 * existing tiles or by instantiating copies of a template, and drops what cannot be stacked. Start
 * afterwards sorts the background list by tile height. The fields have to be read before Awake,
 * since nothing here resolves them later.
 */
#include "world/map/InfinityLevelConfig.h"

#include <algorithm>
#include <string>

#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "world/map/MapFields.h"

namespace InfinityLevel {

namespace {

constexpr const char* kLayerFields[3] = {"BackrgoudScrollingWidgets", "MiddlegroudScrollingWidgets",
                                         "ForegroudScrollingWidgets"};
constexpr const char* kLayerNames[3] = {"background", "middle", "foreground"};

}  // namespace

int32_t InfinityLevelConfig::WidgetComparer::Compare(const ScrollingWidget& l, const ScrollingWidget& r) {
    // The cast drops the fraction, so heights 10.0 and 10.6 compare as equal (-0.6 becomes 0),
    // while 10.0 against 11.5 gives -1.
    return static_cast<int32_t>(l.Height() - r.Height());
}

InfinityLevelConfig::WidgetList* InfinityLevelConfig::Layer(int32_t layerType) {
    switch (layerType) {
        case 0: return &BackrgoudScrollingWidgets;
        case 1: return &MiddlegroudScrollingWidgets;
        case 2: return &ForegroudScrollingWidgets;
        default: return nullptr;
    }
}

void InfinityLevelConfig::ReadFields(const nlohmann::json& fields) {
    // A layer whose field is absent keeps its earlier description.
    for (int32_t i = 0; i < 3; ++i)
        if (auto it = fields.find(kLayerFields[i]); it != fields.end()) layers_[i] = *it;
    topCloudPath_ = readPathField(fields, "TopCloud", topCloudPath_);
    topLimitPath_ = readPathField(fields, "TopLimitBounds", topLimitPath_);
    maxTopLimitPath_ = readPathField(fields, "MaxTopLimitBounds", maxTopLimitPath_);
}

void InfinityLevelConfig::Awake() {
    // The index is the layer type, so the field names, the log names and the cases of Layer must
    // keep the same order; Layer cannot return null for 0 to 2.
    for (int32_t i = 0; i < 3; ++i) Resolve(layers_[i], *Layer(i), kLayerNames[i]);
    platform::GameObject* root = mapRoot(*gameObject());
    // A reference that is already set wins over its path.
    if (!TopCloud && !topCloudPath_.empty()) TopCloud = root->FindChild(topCloudPath_);
    if (!TopLimitBounds && !topLimitPath_.empty()) TopLimitBounds = findMapComponent<BoxBounds>(*gameObject(), topLimitPath_);
    if (!MaxTopLimitBounds && !maxTopLimitPath_.empty())
        MaxTopLimitBounds = findMapComponent<BoxBounds>(*gameObject(), maxTopLimitPath_);
    if (platform::GameObject* cloud = TopCloud.Get()) cloud->SetActive(false);
}

void InfinityLevelConfig::Start() {
    std::stable_sort(BackrgoudScrollingWidgets.begin(), BackrgoudScrollingWidgets.end(),
                     [](const auto& l, const auto& r) {
                         return l && r && WidgetComparer::Compare(*l.Get(), *r.Get()) < 0;
                     });
}

void InfinityLevelConfig::Resolve(const nlohmann::json& description, WidgetList& list, const char* layerName) {
    if (description.is_object()) {
        Build(description, list, layerName);
    } else if (description.is_array()) {
        for (const auto& entry : description) {
            // The limit counts tiles that were found, so missing entries do not use up places.
            if (list.size() >= static_cast<std::size_t>(kMaxTilesPerLayer)) break;
            if (!entry.is_string()) continue;
            ScrollingWidget* tile = findMapComponent<ScrollingWidget>(*gameObject(), entry.get<std::string>());
            if (!tile) Log::LogWarning(std::string("[map] ") + layerName + " tile \"" + entry.get<std::string>() + "\" is missing");
            if (tile) list.emplace_back(tile);
        }
    }
    // Tiles without height cannot be stacked: recycling would pile them on one spot.
    std::erase_if(list, [layerName](const platform::ObjectRef<ScrollingWidget>& ref) {
        const ScrollingWidget* tile = ref.Get();
        if (tile && tile->Height() > 0.0f) return false;
        Log::LogWarning(std::string("[map] ") + layerName + " tile " + (tile ? tile->gameObject()->name() : "(gone)") +
                        " has no height and is left out");
        return true;
    });
    if (list.empty()) Log::LogWarning(std::string("[map] the ") + layerName + " layer has no tiles; it does not scroll");
}

void InfinityLevelConfig::Build(const nlohmann::json& description, WidgetList& list, const char* layerName) {
    const std::string name = readPathField(description, "template", {});
    const auto counted = description.find("count");
    // A count that is absent or not an integer, such as 4.0, becomes 0 and ends in the warning
    // below. It is read in 64 bits so that a large value reaches the cap intact: 4294967297 would
    // wrap to 1 in 32 bits.
    const int64_t count = counted != description.end() && counted->is_number_integer() ? counted->get<int64_t>() : 0;
    const auto tile = name.empty() ? nullptr : platform::Template::Load(engine(), name);
    if (!tile || count <= 0) {
        Log::LogWarning(std::string("[map] the ") + layerName + " layer names no template or no tiles");
        return;
    }
    if (count > kMaxTilesPerLayer)
        Log::LogWarning(std::string("[map] the ") + layerName + " layer asks for " + std::to_string(count) + " tiles; it gets " +
                        std::to_string(kMaxTilesPerLayer));
    platform::GameObject* parent = mapRoot(*gameObject())->FindChild(readPathField(description, "parent", {}));
    // Without such a parent the copies hang under this object.
    if (!parent) parent = gameObject();
    // Running height of the stack: tiles of height 10 land at 0, 10 and 20 in the parent's local
    // units.
    float y = 0.0f;
    for (int32_t i = 0; i < std::min<int64_t>(count, kMaxTilesPerLayer); ++i) {
        platform::GameObject* object = tile->Instantiate(engine(), parent);
        object->SetName(name + "_" + std::to_string(i + 1));
        ScrollingWidget* widget = object->GetComponent<ScrollingWidget>();
        if (!widget) {
            Log::LogWarning("[map] template " + name + " is not a scrolling tile");
            // The copy already exists under the parent, so it is destroyed before giving up;
            // further copies come from the same template and would fail too.
            platform::Object::Destroy(object);
            return;
        }
        widget->widgetIndex = i + 1;
        object->transform().SetLocalPosition({0.0f, y, 0.0f});
        y += widget->Height();
        // The negated test also stops on NaN. After a zero height the next copy would land on the
        // same spot.
        if (!(widget->Height() > 0.0f)) return;  // one is enough to be left out above
        list.emplace_back(widget);
    }
}

}  // namespace InfinityLevel
