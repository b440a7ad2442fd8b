/*
 * Measures and draws UTF-8 text with a main font and a fallback for glyphs the main one lacks.
 * Text is split into lines and each line into runs of one font; measure and render share that
 * layout, so a measured size is the size of the rendered image. Each Font holds one start of the
 * font library from constructor to destructor. FontCache keeps one Font per path and size.
 */
#include "platform/render/Font.h"

#include "platform/render/RenderError.h"
#include "platform/render/sdl/SdlHandles.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <sstream>

namespace platform {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    // getline reports nothing after a final newline, so the empty last line is added by hand:
    // "a\n" gives two lines. Empty text gives none.
    if (!text.empty() && text.back() == '\n') {
        lines.emplace_back();
    }
    return lines;
}

// The code point starting at text[at] and the length of its UTF-8 form; a stray byte counts as
// one character of its own.
std::pair<uint32_t, size_t> decodeAt(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length. For the bytes C3 A9 it is 2; the mask leaves 3,
    // and 3 * 64 + 0x29 is U+00E9. The length is never 0, so callers always advance.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || at + length > text.size()) return {lead, 1};
    uint32_t codepoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1};
        codepoint = (codepoint << 6) | (byte(at + i) & 0x3F);
    }
    return {codepoint, length};
}

uint64_t nextFontId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

// The destructor does not run when a constructor throws, so each failure must undo what was done
// before it.
Font::Font(const std::string& path, int32_t pixelSize) : pixelSize_(pixelSize), id_(nextFontId()) {
    if (pixelSize <= 0) {
        throw RenderError("font size must be positive");
    }
    if (TTF_Init() != 0) {
        throw RenderError(std::string("cannot start the font library: ") + TTF_GetError());
    }
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font_) {
        // Copied before TTF_Quit, which could invalidate the library's message.
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw RenderError("cannot open font '" + path + "': " + error);
    }
    // A fallback that cannot be opened is no error; the main font then works alone.
    if (path != fallbackPath()) fallback_ = TTF_OpenFont(fallbackPath(), pixelSize);
}

Font::~Font() {
    if (fallback_) TTF_CloseFont(fallback_);
    TTF_CloseFont(font_);
    // Balances the constructor's TTF_Init and comes last, since fonts must be closed while the
    // library is still running.
    TTF_Quit();
}

const char* Font::defaultPath() {
    return M3_DEFAULT_FONT;
}

const char* Font::fallbackPath() {
    return M3_FALLBACK_FONT;
}

std::vector<Font::Run> Font::runsOf(const std::string& line) const {
    std::vector<Run> runs;
    for (size_t at = 0; at < line.size();) {
        const auto [codepoint, length] = decodeAt(line, at);
        TTF_Font* font = font_;
        // A glyph missing from both fonts stays with the main one, so it does not split the run.
        if (fallback_ && TTF_GlyphIsProvided32(font_, codepoint) == 0 && TTF_GlyphIsProvided32(fallback_, codepoint) != 0)
            font = fallback_;
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().text.append(line, at, length);
        at += length;
    }
    return runs;
}

std::vector<Font::Line> Font::layout(const std::string& text) const {
    std::vector<Line> lines;
    for (const auto& piece : splitLines(text)) {
        Line& line = lines.emplace_back(Line{runsOf(piece), 0});
        for (const Run& run : line.runs) {
            int w = 0;
            int h = 0;
            // A run that cannot be measured adds no width.
            if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) line.width += w;
        }
    }
    return lines;
}

Vector2 Font::sizeOf(const std::vector<Line>& lines) const {
    int32_t widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Empty lines have no width but still count towards the height.
    return {static_cast<float>(widest), static_cast<float>(lines.size() * lineHeight())};
}

int32_t Font::lineHeight() const {
    return TTF_FontLineSkip(font_);
}

// Returns 0 when neither font has the glyph. Kerning with neighbours is not included, so a sum of
// advances can differ from measure.
int32_t Font::advance(uint32_t codepoint) const {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_Font* font = font_ && TTF_GlyphIsProvided32(font_, codepoint) != 0 ? font_ : nullptr;
    if (!font && fallback_ && TTF_GlyphIsProvided32(fallback_, codepoint) != 0) font = fallback_;
    if (!font) return 0;
    return TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0 ? advance : 0;
}

Vector2 Font::measure(const std::string& text) const {
    return sizeOf(layout(text));
}

std::shared_ptr<Texture> Font::render(const std::string& text) const {
    const auto lines = layout(text);
    const Vector2 size = sizeOf(lines);
    // Text of nothing but newlines has height but no width, so it gives null too.
    if (size.x <= 0 || size.y <= 0) {
        return nullptr;
    }
    auto image = std::make_shared<Texture>(text, static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
    const SDL_Color white{255, 255, 255, 255};
    int32_t top = 0;
    for (const Line& line : lines) {
        int32_t left = 0;
        for (const Run& run : line.runs) {
            const SurfacePtr surface(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white));
            if (!surface) {
                throw RenderError(std::string("cannot render text: ") + TTF_GetError());
            }
            // Runs of both fonts sit on the chosen font's baseline.
            const int32_t baseline = TTF_FontAscent(font_) - TTF_FontAscent(run.font);
            const auto runImage = Texture::fromSurface(run.text, surface.get());
            // With ascents of 20 and 16, a fallback run is drawn 4 pixels lower.
            image->drawOver(*runImage, left, top + baseline, Color{});
            left += runImage->width();
        }
        top += lineHeight();
    }
    return image;
}

std::shared_ptr<Font> FontCache::get(const std::string& path, int32_t pixelSize) {
    // Creates an empty slot for a new key. If loading throws, the slot stays empty and the next
    // call tries again.
    auto& slot = fonts_[{path, pixelSize}];
    if (!slot) {
        slot = std::make_shared<Font>(path, pixelSize);
    }
    return slot;
}

}  // namespace platform
