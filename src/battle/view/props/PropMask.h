#pragma once
// The dimming mask shown while a prop is armed: a screen-wide dim layer (the "ClippingNode"
// object, copied under the UI canvas) with a window over every board cell that has a tile and
// one over the prop's button. The windows are the children of its "StencilNode": the template
// window "StencilImage" is copied once per cell and the copies are kept for later arming;
// "StencilImageProp" is the button's window. Windows are placed in the mask's own units, 100 per
// world unit, with the world origin at the mask's centre.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace platform {
class DimMask;
class GameObject;
class RectTransform;
}  // namespace platform

class PropMask {
public:
    // Makes the mask from the cached resource "ClippingNode" under the scene object "Canvas";
    // null (logged) when the resource is not there.
    static std::unique_ptr<PropMask> Create();
    ~PropMask();
    PropMask(const PropMask&) = delete;
    PropMask& operator=(const PropMask&) = delete;

    // Shows the mask with a window of windowSize over each cell centre (world units), in order;
    // the windows beyond the list stay hidden.
    void Show(const std::vector<platform::Vector3>& cellCentres, platform::Vector2 windowSize);
    // The button's window, at a world position with a size in the mask's units.
    void PlaceButtonWindow(platform::Vector3 worldPosition, platform::Vector2 size);
    void Hide();
    bool IsShown() const;

    platform::GameObject* Object() const { return clippingNode.Get(); }
    // The cell windows made so far, shown or not.
    std::size_t WindowCount() const { return stencilImages.size(); }
    std::size_t ShownWindowCount() const;

private:
    explicit PropMask(platform::GameObject* node);
    platform::RectTransform* NewWindow();
    // The dim layer's holes: the shown windows and the button's window.
    void RefreshHoles();

    platform::ObjectRef<platform::GameObject> clippingNode;
    platform::ObjectRef<platform::GameObject> stencilNode;
    platform::ObjectRef<platform::GameObject> stencilImage;
    platform::ObjectRef<platform::RectTransform> propRect;
    platform::ObjectRef<platform::DimMask> dim;
    std::vector<platform::ObjectRef<platform::RectTransform>> stencilImages;
};
