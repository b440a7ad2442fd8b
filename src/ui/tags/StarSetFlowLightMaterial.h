#pragma once
// A band of light that sweeps once across an image each time it is started (and once right
// after creation). Chained flow lights start their successor shortly before their own sweep ends.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Geometry.h"

namespace platform {
class Material;
}

class StarSetFlowLightMaterial : public platform::Component {
public:
    static constexpr const char* kShader = "Custom/UIFlowLight";

    float LoopTime = 0.75f;
    float TimeInterval = 1.0f;
    float Width = 0.2f;
    float Angle = 75.0f;
    platform::Color FlashColor{1.0f, 0.6392157f, 0.0901961f, 1.0f};
    float OffsetTime = 0.7f;
    platform::ObjectRef<StarSetFlowLightMaterial> NextFlow;

    void Flow() { started_ = true; }
    bool IsStarted() const { return started_; }
    // The material the image draws with; null on an object without an image.
    const std::shared_ptr<platform::Material>& material() const { return material_; }

    // Fields: "LoopTime", "TimeInterval", "Width", "Angle", "FlashColor" ([r, g, b, a]),
    // "OffsetTime", "NextFlow" (object path).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<platform::Material> material_;
    std::string nextPath_;
    float interval_ = 0.0f;
    float elapsed_ = 0.0f;
    float sweep_ = 0.0f;
    bool started_ = false;
};
