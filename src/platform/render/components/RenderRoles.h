#pragma once

#include "platform/core/Component.h"

namespace platform {

class Camera;
class RendererComponent;
class SortingGroup;

// What a component is to the render system: a camera, a renderer or a sorting group. The answer
// depends on the component's type alone, so it is worked out once per type and thread rather
// than by a dynamic_cast for every component of every frame. Null arguments give null.
class RenderRoles {
public:
    struct Roles {
        bool camera;
        bool renderer;
        bool sortingGroup;
    };
    static Roles Of(const Component& component);

    static const Camera* AsCamera(const Component* component);
    static RendererComponent* AsRenderer(Component* component);
};

}  // namespace platform
