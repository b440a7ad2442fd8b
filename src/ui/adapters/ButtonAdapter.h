#pragma once
// Picks a wider background sprite at start for a button whose label is long: a two-size button
// takes "common_title_bg1" above LimitToChangeTo1 pixels; a three-size one takes it above
// LimitToChangeTo1 and "common_title_bg2" between the two limits.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class ButtonAdapter : public platform::Component {
public:
    static constexpr const char* kLongBackground = "common_title_bg1";
    static constexpr const char* kMiddleBackground = "common_title_bg2";

    platform::ObjectRef<platform::Text> text;
    bool useAdapter = true;
    int32_t LimitToChangeTo1 = 331;
    int32_t LimitToChangeTo2 = 214;
    int32_t defaultButtonLevel = 2;

    // The label's width in pixels: the font's advances of its characters (one per UTF-16 unit)
    // at the label's size, summed as integers; 0 without a label or a font.
    static int32_t LabelWidth(const platform::Text* label);
    // Sets the sprite, fetched through the resource manager, on the object's image at its
    // native size; a missing sprite leaves the image without one.
    static void ApplyBackground(platform::Component& on, const std::string& spriteName);
    // The background for a label of that width; empty when the sprite stays.
    std::string BackgroundFor(int32_t width) const;
    void Adapt();

    // Fields: "text" (object path of the label), "useAdapter", "LimitToChangeTo1",
    // "LimitToChangeTo2", "defaultButtonLevel".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override { Adapt(); }

private:
    std::string textPath_;
};
