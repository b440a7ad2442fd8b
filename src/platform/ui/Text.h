#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <string>

namespace platform {

class FontCache;

// A label: the text laid out in the rectangle by the text generator, one glyph quad per
// character (mesh modifiers on the object can rewrite them, e.g. to reveal characters one by one).
// The layout is kept until the text, its settings, its colour or its rectangle change.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int32_t fontSize() const { return fontSize_; }
    void SetFontSize(int32_t size) { Change(fontSize_, std::max(1, size)); }
    // A font file; empty for the default font.
    const std::string& font() const { return fontPath_; }
    void SetFont(std::string path) { Change(fontPath_, std::move(path)); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { Change(alignment_, alignment); }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { Change(wrap_, wrap); }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool rich) { Change(richText_, rich); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }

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
    // Sets a setting of the layout; a new value lays the text out again.
    template <typename T>
    void Change(T& setting, T value) {
        if (ChangeMeshSetting(setting, std::move(value))) layoutDirty_ = true;
    }
    const GeneratedText& Generated(const Rect& rect);

    std::string text_;
    int32_t fontSize_ = 14;
    std::string fontPath_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    // The layout is kept until a setting changes or it is asked for in another rectangle or colour.
    bool layoutDirty_ = true;
    Rect generatedRect_;
    Color generatedColor_;
    GeneratedText generated_;
};

}  // namespace platform
