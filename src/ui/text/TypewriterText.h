#pragma once
// A label that keeps its whole text and hides characters while its glyph mesh is built: all but
// the first VisibleCharacterCount (OneByOne), or behind a soft edge at HeadCharSmoothIndex that
// fades over FadeCharLength characters (SmoothFade). Each change of a property builds the mesh
// again, so it shows at the next draw.

#include "platform/ui/Text.h"

class TypewriterText : public platform::Text {
public:
    enum class DisplyaType : int32_t { OneByOne = 0, SmoothFade = 1 };

    DisplyaType DisplayType() const { return displayType_; }
    void SetDisplayType(DisplyaType type) { ChangeMeshSetting(displayType_, type); }
    int32_t VisibleCharacterCount() const { return visibleCharacterCount_; }
    void SetVisibleCharacterCount(int32_t count) { ChangeMeshSetting(visibleCharacterCount_, count); }
    float HeadCharSmoothIndex() const { return headCharSmoothIndex_; }
    void SetHeadCharSmoothIndex(float index) { ChangeMeshSetting(headCharSmoothIndex_, index); }
    float FadeCharLength() const { return fadeCharLength_; }
    void SetFadeCharLength(float length) { ChangeMeshSetting(fadeCharLength_, length); }

    // Fields: those of a label, plus "displayType" (0 or 1).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void PopulateMesh(platform::UIMesh& mesh, const platform::Rect& rect) override;

private:
    void HideAfterCount(platform::UIMesh& mesh);
    void FadeAtHead(platform::UIMesh& mesh);

    DisplyaType displayType_ = DisplyaType::OneByOne;
    int32_t visibleCharacterCount_ = 0;
    float headCharSmoothIndex_ = 0.0f;
    float fadeCharLength_ = 2.0f;
};
