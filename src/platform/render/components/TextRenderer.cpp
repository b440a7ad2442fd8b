/*
 * Reads the settings of a text component and submits them as a TextDraw; empty text submits
 * nothing.
 */
#include "platform/render/components/TextRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/FieldReaders.h"

namespace platform {

void TextRenderer::ReadFields(const nlohmann::json& fields) {
    RendererComponent::ReadFields(fields);
    text_ = readField(fields, "text", text_);
    // The setter raises a size of 0 or less to 1.
    SetFontSize(readField(fields, "fontSize", fontSize_));
    pixelsPerUnit_ = readField(fields, "pixelsPerUnit", pixelsPerUnit_);
    // The setter ignores sizes outside its range, so a bad value keeps the earlier one.
    SetCharacterSize(readField(fields, "characterSize", characterSize_));
    anchor_ = readVector2Field(fields, "anchor", anchor_);
    fontPath_ = readField(fields, "font", fontPath_);
}

void TextRenderer::Submit(Renderer& renderer, const DrawSorting& sorting) {
    if (text_.empty()) {
        return;
    }
    TextDraw draw;
    draw.text = text_;
    draw.font = fontPath_.empty() ? renderer.fonts().getDefault(fontSize_) : renderer.fonts().get(fontPath_, fontSize_);
    draw.position = transform().position();
    const Vector3 scale = transform().lossyScale();
    // The font size is untouched: an object scale of 2 with a character size of 0.5 draws at scale
    // 1.
    draw.scale = {scale.x * characterSize_, scale.y * characterSize_};
    draw.pixelsPerUnit = pixelsPerUnit_;
    draw.pivot = anchor_;
    draw.color = color();
    draw.sorting = sorting;
    draw.style = ResolveStyle();
    renderer.draw(draw);
}

}  // namespace platform
