#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <optional>
#include <string>

namespace platform {

class FontCache;

// A label: the text laid out in the rectangle by the text generator, one glyph quad per
// character (mesh modifiers on the object can rewrite them, e.g. to reveal characters one by one).
// The layout is kept until the text or its settings change.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int32_t fontSize() const { return fontSize_; }
    void SetFontSize(int32_t size) { fontSize_ = std::max(1, size); }
    // A font file; empty for the default font.
    const std::string& font() const { return fontPath_; }
    void SetFont(std::string path) { fontPath_ = std::move(path); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool rich) { richText_ = rich; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

    TextSettings GenerationSettings() const;
    // The layout of the current text in the current rectangle.
    const GeneratedText& Generated();
    float preferredWidth() const;
    float preferredHeight() const;

    // Fields: those of every graphic, plus "text", "fontSize", "font", "alignment" (0..8,
    // upper-left to lower-right), "wrap", "richText", "lineSpacing".
    void ReadFields(const nlohmann::json& fields) override;

    // The fonts of the engine's renderer, or the UI's own when there is none.
    static FontCache& FontsOf(Engine& engine);

protected:
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;

private:
    struct Key {
        std::string text;
        int32_t fontSize;
        std::string font;
        TextAnchor alignment;
        bool wrap;
        bool richText;
        float lineSpacing;
        Color color;
        Rect rect;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key CurrentKey(const Rect& rect) const;
    const GeneratedText& Generated(const Rect& rect);

    std::string text_;
    int32_t fontSize_ = 14;
    std::string fontPath_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    std::optional<Key> generatedFor_;
    GeneratedText generated_;
};

}  // namespace platform
