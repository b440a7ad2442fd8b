#pragma once
// A label that keeps its whole text and hides characters while its glyph mesh is built: all but
// the first VisibleCharacterCount (OneByOne), or behind a soft edge at HeadCharSmoothIndex that
// fades over FadeCharLength characters (SmoothFade). A change of the count, head or fade length
// only recolours the glyphs whose alpha it changes; a change of the type builds the mesh again.
// Either shows at the next draw.

#include <optional>
#include <utility>

#include "platform/ui/Text.h"

class TypewriterText : public platform::Text {
public:
    enum class DisplyaType : int32_t { OneByOne = 0, SmoothFade = 1 };

    DisplyaType DisplayType() const { return displayType_; }
    void SetDisplayType(DisplyaType type) { ChangeMeshSetting(displayType_, type); }
    int32_t VisibleCharacterCount() const { return visibleCharacterCount_; }
    void SetVisibleCharacterCount(int32_t count) { ChangeMeshSetting(visibleCharacterCount_, count, Feeds::Colors); }
    float HeadCharSmoothIndex() const { return headCharSmoothIndex_; }
    void SetHeadCharSmoothIndex(float index) { ChangeMeshSetting(headCharSmoothIndex_, index, Feeds::Colors); }
    float FadeCharLength() const { return fadeCharLength_; }
    void SetFadeCharLength(float length) { ChangeMeshSetting(fadeCharLength_, length, Feeds::Colors); }

    // Fields: those of a label, plus "displayType" (0 or 1).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) override;
    std::optional<QuadRange> RecolorMesh(platform::UIMesh& mesh) override;

private:
    // What the reveal does to a label's glyph quads: drops them all, leaves them as laid out, or
    // gives each the alphas of its left and right edges.
    struct Reveal {
        enum class Kind { Hidden, AsLaidOut, Alphas };
        Kind kind = Kind::AsLaidOut;
        bool oneByOne = false;
        float shown = 0.0f;  // OneByOne: the alpha of the first count characters
        int32_t count = 0;
        float head = 0.0f;  // SmoothFade: the fade's ends in edge units (quad i's edges are 2i and 2i + 1)
        float tail = 0.0f;

        // Sets the quad's alphas; returns whether they changed.
        bool Apply(platform::UIQuad& quad, std::size_t index) const;
        // The quads of that many whose alphas are other than fully shown or hidden (OneByOne: the
        // first hidden one).
        QuadRange Revealing(std::size_t quads) const;
    };
    // The reveal of that many quads by the properties (clamping them, as a build does).
    Reveal PrepareReveal(std::size_t quads);

    Reveal kept_;  // what the reveal did to the mesh the canvas keeps

    DisplyaType displayType_ = DisplyaType::OneByOne;
    int32_t visibleCharacterCount_ = 0;
    float headCharSmoothIndex_ = 0.0f;
    float fadeCharLength_ = 2.0f;
};
