/*
 * Enters the list components in the shared registry, each under its class name; this must run
 * before CopiesOf copies a template that carries one of them.
 */
#include "platform/ui/lists/ListComponentTypes.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/lists/RecyclingListView.h"
#include "platform/ui/lists/Scroller.h"
#include "platform/ui/lists/SizedCellList.h"

namespace platform {

void RegisterListComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<SizedCellList>("SizedCellList");
    registry.Register<RecyclingListView>("RecyclingListView");
    registry.Register<Scroller>("Scroller");
    registry.Register<ItemSizeBinder>("ItemSizeBinder");
}

}  // namespace platform
