#pragma once

#include "platform/render/Geometry.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// A TrueType face at one pixel size (SDL2_ttf). Glyphs are rendered white with coverage in alpha,
// so a draw can tint them with any colour.
class Font {
public:
    Font(const std::string& path, int32_t pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font the build names (DejaVu Sans).
    static const char* defaultPath();
    // The font for characters the chosen one lacks (CJK); none when its file is missing.
    static const char* fallbackPath();

    // Unique among the fonts of a run, so back ends can key what they render with it.
    uint64_t id() const { return id_; }
    int32_t pixelSize() const { return pixelSize_; }
    int32_t lineHeight() const;
    // Size in pixels of the text; lines are split at '\n'.
    Vector2 measure(const std::string& text) const;
    // Horizontal advance in pixels of one character; 0 for one the font has no glyph for.
    int32_t advance(uint32_t codepoint) const;
    // The text as a white image; null for an empty text.
    std::shared_ptr<Texture> render(const std::string& text) const;

private:
    // A piece of one line drawn in one font.
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    // A line of the text, cut into its runs, and its width in pixels.
    struct Line {
        std::vector<Run> runs;
        int32_t width;
    };
    // The line cut where the font changes: each character in the chosen font when it has the
    // glyph, else in the fallback when that has it, else in the chosen font (a box).
    std::vector<Run> runsOf(const std::string& line) const;
    // The text's lines, split at '\n'; measuring and drawing share one layout.
    std::vector<Line> layout(const std::string& text) const;
    Vector2 sizeOf(const std::vector<Line>& lines) const;

    TTF_Font* font_ = nullptr;
    TTF_Font* fallback_ = nullptr;
    int32_t pixelSize_;
    uint64_t id_;
};

// Opened fonts by path and size, shared by everyone who draws text.
class FontCache {
public:
    std::shared_ptr<Font> get(const std::string& path, int32_t pixelSize);
    std::shared_ptr<Font> getDefault(int32_t pixelSize) { return get(Font::defaultPath(), pixelSize); }

private:
    std::map<std::pair<std::string, int32_t>, std::shared_ptr<Font>> fonts_;
};

}  // namespace platform
