#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

#include <string>
#include <vector>

// Scene data that lists the parts of a machine model with their display anchors, for lookup.
class MachinePartData final : public platform::Component {
public:
    struct Part {
        std::string name;
        platform::ObjectRef<platform::GameObject> mesh;
        platform::ObjectRef<platform::GameObject> closeupNode;
        platform::ObjectRef<platform::GameObject> iconNode;
        platform::Color lockColor{0.16f, 0.16f, 0.16f, 1.0f};
        bool willFadeOther = false;
    };

    static constexpr std::size_t kMaxParts = 256;

    const Part* GetPartByName(const std::string& name) const;
    const Part* GetPartByMeshName(const std::string& meshname) const;
    const std::vector<Part>& parts() const { return parts_; }

    // Fields: "parts": [{"name", "mesh", "closeupNode", "iconNode" (links), "lockColor", "willFadeOther"}].
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    struct PartLinks {
        std::string mesh, closeupNode, iconNode;
    };
    std::vector<Part> parts_;
    std::vector<PartLinks> links_;
};
