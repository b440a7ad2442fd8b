#pragma once

namespace platform {

// Registers the UI component types under their names for scene files and AddComponent by name.
void RegisterUIComponentTypes();

}  // namespace platform
