#pragma once
// Registers the Lua host's scene components (the localisers and the animation-event forwarder)
// under their type names, so scene and template files can name them.
void RegisterLuaComponentTypes();
