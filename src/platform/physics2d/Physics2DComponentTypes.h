#pragma once

namespace platform {

// Registers the scene-file names of the 2D physics components.
void RegisterPhysics2DComponentTypes();

}  // namespace platform
