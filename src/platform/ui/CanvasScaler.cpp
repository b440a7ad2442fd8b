/*
 * Turns a screen size in pixels into the scale of a canvas, from its settings alone, and loads
 * those settings from JSON.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/render/components/FieldReaders.h"

#include <algorithm>
#include <cmath>

namespace platform {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) {
        // A factor of zero or less counts as 1, so the screen can be divided by the result.
        return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    }
    // Checked before the ratios, since a zero size would break the divisions or the logarithms
    // below.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = screen.x / referenceResolution_.x;
    const float byHeight = screen.y / referenceResolution_.y;
    if (matchMode_ == ScreenMatchMode::Expand) {
        // A 1600x600 screen over an 800x600 reference has ratios 2 and 1; the smaller leaves
        // 1600x600 units, enough for the whole reference.
        return std::min(byWidth, byHeight);
    }
    if (matchMode_ == ScreenMatchMode::Shrink) {
        return std::max(byWidth, byHeight);
    }
    const float match = std::clamp(match_, 0.0f, 1.0f);
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    // Ratios 4 and 1 at match 0.5 have logarithms 2 and 0, so the result is 2, not the plain
    // average 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::ReadFields(const nlohmann::json& fields) {
    if (fields.contains("uiScaleMode")) {
        mode_ = fields.at("uiScaleMode").get<std::string>() == "ScaleWithScreenSize" ? ScaleMode::ScaleWithScreenSize
                                                                                      : ScaleMode::ConstantPixelSize;
    }
    scaleFactor_ = readField(fields, "scaleFactor", scaleFactor_);
    referenceResolution_ = readVector2Field(fields, "referenceResolution", referenceResolution_);
    match_ = readField(fields, "matchWidthOrHeight", match_);
}

}  // namespace platform
