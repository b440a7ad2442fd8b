#pragma once

// Registers the meta world's components under their type names (the app root adds
// "TouchManager" by name), with the UI toolkit's that its scenes use, and its script bindings
// with the Lua host. Call before the app
// registers its stand-ins.
void RegisterWorldComponentTypes();
