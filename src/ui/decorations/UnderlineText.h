#pragma once
// A label underlined by one quad below its glyphs, drawn with the texture of the label's own "_".

#include "platform/ui/Text.h"

class UnderlineText : public platform::Text {
public:
    float UnderLineDistance = 0.2f;  // gap between the text and the underline, in font sizes

    // Measures the glyph box of the mesh's quads and adds the underline after them.
    void DueTextString(platform::UIMesh& mesh, const platform::Rect& rect);

    // Fields: those of a label, plus "UnderLineDistance".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) override;
    bool PollMeshChange() override { return polled_.Poll(UnderLineDistance); }

private:
    platform::PolledSettings<float> polled_;
};
