#pragma once
// Scrolls the texture of its object's renderer: the material's main texture offset moves by the
// speeds times the engine's fixed time step every frame.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace platform {
class RendererComponent;
}

class UVAnim : public platform::Component {
public:
    float xspeed = 0.0f;
    float yspeed = 0.0f;

    platform::Vector2 offset() const { return offset_; }

    // Fields: "xspeed", "yspeed".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    platform::Vector2 offset_;
    platform::ObjectRef<platform::RendererComponent> renderer_;
};
