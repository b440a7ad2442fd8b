#pragma once
// What the button and title adapters share: the label whose width decides, the switch, and
// setting the chosen background at start.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class LabelBackgroundAdapter : public platform::Component {
public:
    static constexpr const char* kLongBackground = "common_title_bg1";
    static constexpr const char* kMiddleBackground = "common_title_bg2";

    platform::ObjectRef<platform::Text> text;
    bool useAdapter = true;

    // The label's width in pixels: the font's advances of its characters at the label's size,
    // summed as integers; 0 without a label or a font.
    static int32_t LabelWidth(const platform::Text* label);
    // The background for a label of that width; empty when the sprite stays.
    virtual std::string BackgroundFor(int32_t width) const = 0;
    // Sets the chosen background (fetched through the resource manager) on the object's image
    // at its native size; a missing sprite leaves the image without one.
    void Adapt();

    // Fields: "text" (object path of the label), "useAdapter".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override { Adapt(); }

private:
    std::string textPath_;
};
