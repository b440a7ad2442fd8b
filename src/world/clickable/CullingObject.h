#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// What a world object does when its drawing leaves (isCulling true) or enters every camera's view.
class ICullingObject {
public:
    virtual ~ICullingObject() = default;
    virtual void OnCulling(bool isCulling) = 0;
};

// Sits beside a renderer and forwards its visibility changes to its target.
class CullingObject final : public platform::Component {
public:
    // The target must be a component that implements ICullingObject (held weakly).
    void SetCullingTarget(platform::Component* target) { cullingTarget = target; }
    ICullingObject* target() const;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    platform::ObjectRef<platform::Component> cullingTarget;
};
