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

Text::Key Text::CurrentKey(const Rect& rect) const {
    return {text_, fontSize_, fontPath_, alignment_, wrap_, richText_, lineSpacing_, color(), rect};
}

const GeneratedText& Text::Generated() {
    return Generated(rectTransform().rect());
}

const GeneratedText& Text::Generated(const Rect& rect) {
    Key key = CurrentKey(rect);
    if (!generatedFor_ || !(*generatedFor_ == key)) {
        generated_ = TextGenerator().Populate(text_, GenerationSettings(), key.rect);
        generatedFor_ = std::move(key);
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
    mesh.quads() = Generated(rect).quads;
}

void Text::ReadFields(const nlohmann::json& fields) {
    Graphic::ReadFields(fields);
    text_ = readField(fields, "text", text_);
    SetFontSize(readField(fields, "fontSize", fontSize_));
    fontPath_ = readField(fields, "font", fontPath_);
    alignment_ = static_cast<TextAnchor>(std::clamp(readField(fields, "alignment", static_cast<int32_t>(alignment_)), 0, 8));
    wrap_ = readField(fields, "wrap", wrap_);
    richText_ = readField(fields, "richText", richText_);
    lineSpacing_ = readField(fields, "lineSpacing", lineSpacing_);
}

}  // namespace platform
