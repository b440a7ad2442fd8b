#pragma once

// Registers the tower map's components under their type names for scene and template files,
// and the map's script bindings with the Lua host.
void RegisterMapComponentTypes();
