/*
 * Turns a label's settings into glyph quads and keeps the result between mesh builds. Setters mark
 * the layout dirty, PopulateMesh asks for the layout in the rectangle it is given, and Generated
 * lays out again only when something differs. The quads are copied into the mesh, so modifiers
 * change the copy and the kept layout stays as generated.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/RectTransform.h"

namespace platform {

FontCache& Text::FontsOf(Engine& engine) {
    if (RenderSystem* render = RenderSystem::Of(engine)) {
        return render->renderer().fonts();
    }
    // One fallback cache per thread, kept for the thread's life, so the returned reference
    // outlives the call.
    static thread_local FontCache fonts;
    return fonts;
}

TextSettings Text::GenerationSettings() const {
    TextSettings settings;
    FontCache& fonts = FontsOf(engine());
    settings.font = fontPath_.empty() ? fonts.getDefault(fontSize_) : fonts.get(fontPath_, fontSize_);
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.richText = richText_;
    settings.color = color();
    settings.lineSpacing = lineSpacing_;
    return settings;
}

void Text::SetText(std::string text) {
    Change(text_, std::move(text));
}

const GeneratedText& Text::Generated() {
    return Generated(rectTransform().rect());
}

const GeneratedText& Text::Generated(const Rect& rect) {
    // The colour belongs to Graphic and does not pass through Change, yet it is baked into the
    // quads, so it is compared here.
    if (layoutDirty_ || !(rect == generatedRect_) || !(color() == generatedColor_)) {
        generated_ = TextGenerator().Populate(text_, GenerationSettings(), rect);
        layoutDirty_ = false;
        generatedRect_ = rect;
        generatedColor_ = color();
    }
    return generated_;
}

float Text::preferredWidth() const {
    return TextGenerator().PreferredSize(text_, GenerationSettings()).x;
}

float Text::preferredHeight() const {
    return TextGenerator().PreferredSize(text_, GenerationSettings()).y;
}

void Text::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    // Assigned over the last build's quads: their textures are mostly the same, so few change hands.
    mesh.quads() = Generated(rect).quads;
}

void Text::ReadFields(const nlohmann::json& fields) {
    Graphic::ReadFields(fields);
    SetText(readField(fields, "text", text_));
    SetFontSize(readField(fields, "fontSize", fontSize_));
    SetFont(readField(fields, "font", fontPath_));
    // Clamped before the cast because Populate splits the value into column and row; 12 becomes 8,
    // lower right.
    SetAlignment(static_cast<TextAnchor>(std::clamp(readField(fields, "alignment", static_cast<int32_t>(alignment_)), 0, 8)));
    SetWrap(readField(fields, "wrap", wrap_));
    SetSupportRichText(readField(fields, "richText", richText_));
    SetLineSpacing(readField(fields, "lineSpacing", lineSpacing_));
}

}  // namespace platform
