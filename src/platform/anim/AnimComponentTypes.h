#pragma once

namespace platform {

// Registers the animation and pool component types for scene and template files (and copies).
void RegisterAnimComponentTypes();

}  // namespace platform
