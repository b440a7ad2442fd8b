#pragma once

#include "platform/render/Font.h"
#include "platform/ui/UIMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where a text block sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    std::shared_ptr<const Font> font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at the rectangle's width (words, then characters)
    bool richText = true;      // <color=#rrggbb[aa]> or <color=name> ... </color>; <b>, <i>, <size=N>, <quad .../> are dropped
    Color color;
    float lineSpacing = 1.0f;
};

// One character of a parsed text: its UTF-8 bytes and colour.
struct TextCharacter {
    std::string utf8;
    Color color;
};

// The result of laying out a string: one quad per character except line breaks, in reading
// order, each showing its part of the rendered line image; the line images are kept alive here.
struct GeneratedText {
    std::vector<UIQuad> quads;
    std::vector<std::shared_ptr<const Texture>> lineImages;
    int32_t lineCount = 0;
    Vector2 size;  // of the laid-out block
};

// Lays out any string in a rectangle: the glyph quads of labels and of effects that need the
// quads of text they do not show (typewriter previews, curved text).
class TextGenerator {
public:
    // Characters of a string; with rich text the colour tags set their colours and vanish, and
    // <lt> stands for a literal '<'; bold, italic, size and inline-picture tags vanish. Unknown
    // tags stay as text. Tags nest up to 32 deep.
    static std::vector<TextCharacter> Parse(const std::string& text, bool richText, Color base);
    // The text without its tags.
    static std::string StripTags(const std::string& text);
    // Text from another player or a server made safe to insert into the game's own markup: every
    // '<' becomes <lt>, so nothing of it is read as a tag. A label whose whole text is such a
    // text turns rich text off instead.
    static std::string EscapeRichText(const std::string& text);

    GeneratedText Populate(const std::string& text, const TextSettings& settings, const Rect& rect) const;
    // The size the text needs unwrapped (width of its longest line, height of its lines).
    Vector2 PreferredSize(const std::string& text, const TextSettings& settings) const;

private:
    std::vector<std::vector<TextCharacter>> BreakLines(const std::vector<TextCharacter>& characters,
                                                       const TextSettings& settings, float width) const;
};

}  // namespace platform
