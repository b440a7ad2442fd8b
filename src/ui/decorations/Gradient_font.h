#pragma once
// Colours a label from bottomColor at its lowest vertex to topColor at its highest, replacing
// the vertex colours.

#include <array>
#include <cstdint>

#include "platform/ui/Graphic.h"

class Gradient_font : public platform::MeshModifier {
public:
    using Color32 = std::array<uint8_t, 4>;

    Color32 topColor{255, 255, 255, 255};
    Color32 bottomColor{0, 0, 0, 255};

    void ModifyMesh(platform::UIMesh& mesh) override;
    bool PollMeshChange() override { return polled_.Poll(topColor, bottomColor); }

    // Fields: "topColor", "bottomColor" ([r, g, b, a] bytes).
    void ReadFields(const nlohmann::json& fields) override;

private:
    platform::PolledSettings<Color32, Color32> polled_;
};
