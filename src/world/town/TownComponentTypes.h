#pragma once

// Registers the town's components (camera, clickables, buildings, map items, walkers, ambient
// objects) and the engine-layer types they are built from ("BoxCollider2D", "PathCreator") under
// their type names, and their script bindings with the Lua host.
void RegisterTownComponentTypes();
