#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

#include <memory>

namespace platform {
class Material;
}  // namespace platform

// The outline look of a skeletal drawing: while enabled, the mesh renderer on its object draws
// with an outline material (tinted with the outline colour); disabled, with the material it had.
class OutlineSwitch final : public platform::Component {
public:
    // Fields: "color" ([r, g, b, a]).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Color color_{1.0f, 0.85f, 0.3f, 1.0f};
    std::shared_ptr<platform::Material> outline_;
    std::shared_ptr<platform::Material> previous_;
    bool applied_ = false;
};
