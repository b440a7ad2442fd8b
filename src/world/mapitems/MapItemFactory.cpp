/*
 * Turns a numeric item type into a component on a fresh copy of the matching town template: Create
 * picks class and template, Clone copies and finds or adds the component, and Create then stamps
 * id and type on it.
 */
#include "world/mapitems/MapItemFactory.h"

#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "world/TownAssets.h"
#include "world/mapitems/MapItem.h"

template <typename T>
T* MapItemFactory::Clone(const std::string& templateName, platform::GameObject* parent) {
    platform::Engine* engine = parent ? &parent->engine() : platform::Engine::Current();
    if (!engine) return nullptr;
    platform::GameObject* copy = world::InstantiateTemplate(*engine, templateName, parent);
    if (!copy) {
        Log::LogWarning("map item template missing: \"" + templateName + "\"");
        return nullptr;
    }
    T* item = copy->GetComponent<T>();
    // A component the template already carries is used as it is; otherwise a new one is added.
    return item ? item : copy->AddComponent<T>();
}

MapItemBase* MapItemFactory::Create(int32_t mapItemId, int32_t mapItemType, const MainTownTemplates& templates,
                                    platform::GameObject* parent) {
    MapItemBase* item = nullptr;
    switch (mapItemType) {
        case 0:
        case 1:
        case 2:
        case 3: item = Clone<MapItem>(templates.templateMapItem, parent); break;
        case 4: item = Clone<MapBox>(templates.templateMapBox, parent); break;
        case 5: item = Clone<MapDummy>(templates.templateMapItem, parent); break;
        case 6: item = Clone<MapGas>(templates.templateMapGas, parent); break;
        case 7: item = Clone<MapSkeleton>(templates.templateMapSkeleton, parent); break;
        default: Log::LogWarning("unknown map item type " + std::to_string(mapItemType)); return nullptr;
    }
    if (!item) return nullptr;
    item->SetMapItemId(mapItemId);
    // Types 0 to 3 share the MapItem class and differ by this value: type 2 yields a MapItem that
    // reports obstacle. The switch lets through just 0 to 7, so the cast matches an enumerator.
    item->SetItemType(static_cast<MapItemType>(mapItemType));
    return item;
}
