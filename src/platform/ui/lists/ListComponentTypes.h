#pragma once

namespace platform {

// Registers the recycling lists' scene type names ("SizedCellList", "RecyclingListView").
void RegisterListComponentTypes();

}  // namespace platform
