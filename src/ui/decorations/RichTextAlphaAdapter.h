#pragma once
// Keeps the alpha of every eight-digit colour tag in a label's text equal to the label's own
// alpha, so that fading the label fades its coloured words too. The label rebuilds its mesh
// every frame; the tags are brought in step after the frame's updates, before it is drawn.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class RichTextAlphaAdapter : public platform::Component {
public:
    static constexpr const char* RichColorReg = "<color=#([a-f0-9]{8})>";  // case-insensitive
    static constexpr int32_t ColorMax = 255;

    platform::ObjectRef<platform::Text> Txt;

    // The text with the alpha digits of every "<color=#RRGGBBAA>" tag set to the alpha (0..1).
    static std::string WithAlpha(const std::string& text, float alpha);

protected:
    void OnEnable() override;
    void LateUpdate() override;
};
