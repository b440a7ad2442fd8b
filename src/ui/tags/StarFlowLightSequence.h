#pragma once
// Starts the first flow light of a chain every TurnInterval seconds while enabled; the rest of
// the chain follows through each flow light's successor.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/tags/StarSetFlowLightMaterial.h"

class StarFlowLightSequence : public platform::Component {
public:
    float TurnInterval = 2.0f;
    std::vector<platform::ObjectRef<StarSetFlowLightMaterial>> FlowLights;

    // Fields: "TurnInterval", "FlowLights" (object paths).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void OnEnable() override { elapsed_ = 0.0f; }
    void Update() override;

private:
    std::vector<std::string> paths_;
    float elapsed_ = 0.0f;
};
