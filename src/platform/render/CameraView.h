#pragma once

#include "platform/render/Geometry.h"
#include "platform/render/Layers.h"

#include <cstdint>
#include <optional>

namespace platform {

// What one orthographic camera sees and where it lands on the screen. The camera looks along +z;
// its size is half the visible height in world units, the visible width is that times the aspect.
// Screen points are pixels from the bottom-left corner; their z is the distance in front of the camera.
struct CameraView {
    Vector3 position{0.0f, 0.0f, -10.0f};
    float orthographicSize = 5.0f;
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised part of the screen the camera draws into
    Vector2 screenSize{1.0f, 1.0f};            // pixels
    int32_t cullingMask = Layers::AllLayers;
    float depth = 0.0f;                      // cameras draw in ascending depth
    std::optional<Color> background = Color{0.19f, 0.30f, 0.47f, 1.0f};  // none: draw over what is there
    uint64_t screenOverlay = 0;              // non-zero: the camera of that overlay, seeing only its draws

    Rect pixelRect() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    // The world rectangle the camera shows.
    Rect worldRect() const;

    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewportPoint) const;

    bool seesLayer(int32_t layer) const { return Layers::maskIncludes(cullingMask, layer); }
};

}  // namespace platform
