#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

namespace platform {

// Screen adaptation of a canvas: a constant scale factor, or a scale that fits a reference
// resolution to the screen: matching its width (0), its height (1) or a blend between them in
// logarithmic space (so 0.5 keeps the area's proportion); or expanding (the whole reference area
// stays on screen) or shrinking (the screen is filled by it).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }

    // The scale for a screen of that size in pixels.
    float ScaleFor(Vector2 screen) const;

    // Fields: "uiScaleMode" ("ConstantPixelSize" or "ScaleWithScreenSize"), "scaleFactor",
    // "referenceResolution" ([w, h]), "matchWidthOrHeight".
    void ReadFields(const nlohmann::json& fields) override;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

}  // namespace platform
