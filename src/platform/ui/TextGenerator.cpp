/*
 * Turns a string into positioned, coloured quads that show slices of rendered line images. Parse
 * splits the text into characters with colours, BreakLines groups them into lines, and Populate
 * places each line and cuts its image at the measured character edges. PreferredSize takes the
 * same path without wrapping or rendering. Widths come from the font's measure of joined
 * characters, so breaking, alignment and slicing agree with each other.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace platform {

namespace {

// The base colour takes one of these places, so at most 31 colour tags can be open at once.
constexpr size_t MaxTagDepth = 32;
// Counted from '<' to '>', which leaves 63 bytes between them; a longer stretch is shown as text.
constexpr size_t MaxTagLength = 64;

size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

std::optional<Color> parseColor(const std::string& value) {
    static const std::map<std::string, Color> named{
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    if (const auto found = named.find(value); found != named.end()) {
        return found->second;
    }
    if (value.size() != 7 && value.size() != 9) {
        return std::nullopt;
    }
    if (value[0] != '#') {
        return std::nullopt;
    }
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        const char* from = value.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(from, from + 2, bytes[i], 16);
        if (error != std::errc() || end != from + 2) {
            return std::nullopt;
        }
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string joined(const std::vector<TextCharacter>& line, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < line.size(); ++i) {
        text += line[i].utf8;
    }
    return text;
}

// Measures the prefix as one string instead of adding up single characters, so any spacing the
// font applies between neighbours is counted.
float widthOf(const Font& font, const std::vector<TextCharacter>& line, size_t count) {
    return count == 0 ? 0.0f : font.measure(joined(line, count)).x;
}

// Tags whose look the labels do not draw, so they vanish rather than show as text: bold,
// italic, a size (every character of a label has the label's size) and an inline picture
// ("quad", self-closing).
bool isDroppedTag(const std::string& tag) {
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") return true;
    if (tag.rfind("size=", 0) == 0) {
        const std::string value = tag.substr(5);
        return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return tag.rfind("quad ", 0) == 0 && tag.back() == '/';
}

}  // namespace

// Walks the bytes with a stack of colours whose top colours the next character. A tag that is not
// recognised falls through to the character path, so its '<' is added and the rest is read on from
// there.
std::vector<TextCharacter> TextGenerator::Parse(const std::string& text, bool richText, Color base) {
    std::vector<TextCharacter> characters;
    std::vector<Color> colors{base};
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos && close - i <= MaxTagLength) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    const auto color = parseColor(tag.substr(6));
                    known = color.has_value() && colors.size() < MaxTagDepth;
                    if (known) {
                        colors.push_back(*color);
                    }
                } else if (tag == "/color") {
                    // The base colour is never popped, so colors.back() stays valid; a surplus
                    // closing tag just vanishes.
                    if (colors.size() > 1) {
                        colors.pop_back();
                    }
                } else if (tag == "lt") {
                    characters.push_back({"<", colors.back()});
                } else {
                    known = isDroppedTag(tag);
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A sequence cut off by the end of the text is shortened to the bytes that remain.
        const size_t length = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        characters.push_back({text.substr(i, length), colors.back()});
        i += length;
    }
    return characters;
}

std::string TextGenerator::StripTags(const std::string& text) {
    std::string plain;
    for (const TextCharacter& c : Parse(text, true, Color{})) {
        plain += c.utf8;
    }
    return plain;
}

std::string TextGenerator::EscapeRichText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '<') {
            escaped += "<lt>";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::vector<std::vector<TextCharacter>> TextGenerator::BreakLines(const std::vector<TextCharacter>& characters,
                                                                  const TextSettings& settings, float width) const {
    // Starts with one line, so empty text still counts as one line high.
    std::vector<std::vector<TextCharacter>> lines(1);
    const bool wrap = settings.wrap && width > 0.0f;
    for (const TextCharacter& c : characters) {
        if (c.utf8 == "\n") {
            lines.emplace_back();
            continue;
        }
        auto& line = lines.back();
        line.push_back(c);
        // A space may hang over the edge, and a lone character is accepted however narrow the
        // width, since moving it on would gain nothing.
        if (!wrap || c.utf8 == " " || widthOf(*settings.font, line, line.size()) <= width || line.size() == 1) {
            continue;
        }
        // Too wide: move the last word to a new line, or break the word when it fills the line.
        size_t breakAt = line.size() - 1;
        // Searches back from the character before the new one. In "ab cd" with room for four equal
        // characters, adding d finds the space at 2, so breakAt is 3, "cd" moves on and "ab " is
        // trimmed to "ab".
        for (size_t k = line.size() - 1; k-- > 0;) {
            if (line[k].utf8 == " ") {
                breakAt = k + 1;
                break;
            }
        }
        std::vector<TextCharacter> rest(line.begin() + static_cast<std::ptrdiff_t>(breakAt), line.end());
        line.erase(line.begin() + static_cast<std::ptrdiff_t>(breakAt), line.end());
        while (!line.empty() && line.back().utf8 == " ") {
            line.pop_back();
        }
        // This can reallocate lines, so the reference line must not be used after it.
        lines.push_back(std::move(rest));
    }
    return lines;
}

GeneratedText TextGenerator::Populate(const std::string& text, const TextSettings& settings, const Rect& rect) const {
    GeneratedText result;
    if (!settings.font) {
        return result;
    }
    const Font& font = *settings.font;
    const auto lines = BreakLines(Parse(text, settings.richText, settings.color), settings, rect.width);
    const float lineHeight = static_cast<float>(font.lineHeight()) * settings.lineSpacing;
    result.lineCount = static_cast<int32_t>(lines.size());
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const auto anchor = static_cast<int32_t>(settings.alignment);
    // The anchors run row by row, three to a row: LowerCenter is 7, so the column is 7 % 3 = 1,
    // giving 0.5, and the row 7 / 3 = 2, giving 1.
    const float column = static_cast<float>(anchor % 3) * 0.5f;
    const float row = static_cast<float>(anchor / 3) * 0.5f;
    // The free height is shared out by row, with y pointing up: a 40 high block in a 100 high
    // rectangle starts 30 below the top when centred. A block taller than the rectangle makes the
    // free height negative and spills over.
    float top = rect.yMax() - (rect.height - blockHeight) * row;
    for (const auto& line : lines) {
        const std::string plain = joined(line, line.size());
        const float lineWidth = widthOf(font, line, line.size());
        result.size.x = std::max(result.size.x, lineWidth);
        const float left = rect.x + (rect.width - lineWidth) * column;
        // A line without an image adds no quads but still takes up its height.
        if (auto image = font.render(plain)) {
            const float imageWidth = static_cast<float>(image->width());
            const float imageHeight = static_cast<float>(image->height());
            float x0 = 0.0f;
            for (size_t i = 0; i < line.size(); ++i) {
                const float x1 = widthOf(font, line, i + 1);
                UIMesh glyph;
                glyph.addRect(image, {left + x0, top - imageHeight, std::max(x1 - x0, 0.0f), imageHeight},
                              {x0 / imageWidth, 0.0f}, {x1 / imageWidth, 1.0f}, line[i].color);
                if (glyph.quads().empty()) {  // a zero-width character keeps its place in the order
                    // addRect skips areas without width, so a collapsed quad is added by hand. It
                    // carries the line's texture, which keeps it from splitting the run of its
                    // neighbours when the mesh is drawn.
                    UIQuad empty;
                    empty.texture = image;
                    for (UIVertex& v : empty.corners) {
                        v = {{left + x0, top - imageHeight}, line[i].color, {x0 / imageWidth, 1.0f}};
                    }
                    result.quads.push_back(empty);
                } else {
                    result.quads.push_back(glyph.quads().front());
                }
                x0 = x1;
            }
            result.lineImages.push_back(std::move(image));
        }
        top -= lineHeight;
    }
    result.size.y = blockHeight;
    return result;
}

// Only explicit line breaks count here; without a font the size is zero.
Vector2 TextGenerator::PreferredSize(const std::string& text, const TextSettings& settings) const {
    TextSettings unwrapped = settings;
    unwrapped.wrap = false;
    if (!settings.font) {
        return {};
    }
    const auto lines = BreakLines(Parse(text, settings.richText, settings.color), unwrapped, 0.0f);
    float width = 0.0f;
    for (const auto& line : lines) {
        width = std::max(width, widthOf(*settings.font, line, line.size()));
    }
    return {width, static_cast<float>(settings.font->lineHeight()) * settings.lineSpacing * static_cast<float>(lines.size())};
}

}  // namespace platform
