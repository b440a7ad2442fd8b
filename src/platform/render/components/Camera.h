#pragma once

#include "platform/core/Component.h"
#include "platform/render/CameraView.h"

namespace platform {

// An orthographic camera at its object's position, looking along +z. Its size is half the visible
// height in world units; screen points are pixels from the bottom-left corner.
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Nothing };

    // The first active, enabled camera marked main in the current engine's scenes; null if none.
    static Camera* main();

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Cameras here are always orthographic; kept for the views that ask.
    bool orthographic() const { return true; }
    int32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    // Normalised viewport rectangle on the screen.
    Rect rect() const { return viewport_; }
    void SetRect(Rect viewport) { viewport_ = viewport; }
    bool isMain() const { return isMain_; }
    void SetMain(bool main) { isMain_ = main; }

    int32_t pixelWidth() const;
    int32_t pixelHeight() const;
    float aspect() const { return view().aspect(); }

    Vector3 WorldToScreenPoint(Vector3 world) const { return view().worldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return view().screenToWorldPoint(screen); }
    Vector3 WorldToViewportPoint(Vector3 world) const { return view().worldToViewportPoint(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const { return view().viewportToWorldPoint(viewportPoint); }

    // What the camera sees this frame, on the render system's screen.
    CameraView view() const;

    // Fields: "orthographicSize", "cullingMask", "depth", "backgroundColor", "clearFlags"
    // ("SolidColor" or "Nothing"), "rect" ([x, y, w, h]), "main".
    void ReadFields(const nlohmann::json& fields) override;

private:
    float orthographicSize_ = 5.0f;
    int32_t cullingMask_ = Layers::AllLayers;
    float depth_ = 0.0f;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    bool isMain_ = false;
};

}  // namespace platform
