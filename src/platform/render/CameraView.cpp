/*
 * Converts points between world, viewport and screen space. Both directions pass through
 * normalised viewport coordinates, scaled by the world rectangle on one side and the pixel
 * rectangle on the other. Everything is worked out from the current fields on each call, and empty
 * rectangles give fallback values instead of a division by zero.
 */
#include "platform/render/CameraView.h"

namespace platform {

Rect CameraView::pixelRect() const {
    return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.width * screenSize.x,
            viewport.height * screenSize.y};
}

float CameraView::aspect() const {
    const Rect pixels = pixelRect();
    // The fallback of 1 keeps worldRect finite when the height is zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

float CameraView::pixelsPerUnit() const {
    // A height of 1080 pixels at size 5 gives 1080 / 10 = 108.
    return orthographicSize > 0.0f ? pixelRect().height / (2.0f * orthographicSize) : 0.0f;
}

Rect CameraView::worldRect() const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return {position.x - halfWidth, position.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

Vector3 CameraView::worldToViewportPoint(Vector3 world) const {
    const Rect view = worldRect();
    // Not clamped: points left of the view give negative values, points right of it more than 1.
    const float u = view.width > 0.0f ? (world.x - view.x) / view.width : 0.0f;
    const float v = view.height > 0.0f ? (world.y - view.y) / view.height : 0.0f;
    return {u, v, world.z - position.z};
}

Vector3 CameraView::viewportToWorldPoint(Vector3 viewportPoint) const {
    const Rect view = worldRect();
    return {view.x + viewportPoint.x * view.width, view.y + viewportPoint.y * view.height,
            position.z + viewportPoint.z};
}

Vector3 CameraView::worldToScreenPoint(Vector3 world) const {
    const Vector3 v = worldToViewportPoint(world);
    const Rect pixels = pixelRect();
    return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
}

Vector3 CameraView::screenToWorldPoint(Vector3 screen) const {
    const Rect pixels = pixelRect();
    const float u = pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    const float v = pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return viewportToWorldPoint({u, v, screen.z});
}

}  // namespace platform
