#pragma once

#include "platform/render/components/RendererComponent.h"

#include <string>

namespace platform {

// Draws a line or block of text in the world, anchored at its object's position.
class TextRenderer : public RendererComponent {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int32_t fontSize() const { return fontSize_; }
    void SetFontSize(int32_t pixels) { fontSize_ = pixels > 0 ? pixels : 1; }
    // Font pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float value) { pixelsPerUnit_ = value; }
    // A scale of the drawn text on top of its font size and pixels per unit (1: as they say); the
    // text is still rasterised at its font size. Non-positive or non-finite sizes are refused.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) {
        if (size > 0.0f && size <= kMaxCharacterSize) characterSize_ = size;
    }
    static constexpr float kMaxCharacterSize = 1000.0f;
    // Normalised anchor of the text block ((0.5, 0.5) centres it on the object).
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 anchor) { anchor_ = anchor; }
    // Empty: the default font.
    const std::string& fontPath() const { return fontPath_; }
    void SetFontPath(std::string path) { fontPath_ = std::move(path); }

    // Fields: those of every renderer, plus "text", "fontSize", "characterSize", "pixelsPerUnit",
    // "anchor", "font".
    void ReadFields(const nlohmann::json& fields) override;
    void Submit(Renderer& renderer, const DrawSorting& sorting) override;

private:
    std::string text_;
    int32_t fontSize_ = 32;
    float pixelsPerUnit_ = 100.0f;
    float characterSize_ = 1.0f;
    Vector2 anchor_{0.5f, 0.5f};
    std::string fontPath_;
};

}  // namespace platform
