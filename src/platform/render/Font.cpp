#include "platform/render/Font.h"

#include "platform/render/RenderError.h"
#include "platform/render/sdl/SdlHandles.h"

#include <SDL_ttf.h>

#include <algorithm>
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
    if (!text.empty() && text.back() == '\n') {
        lines.emplace_back();
    }
    return lines;
}

}  // namespace

Font::Font(const std::string& path, int32_t pixelSize) : pixelSize_(pixelSize) {
    if (pixelSize <= 0) {
        throw RenderError("font size must be positive");
    }
    if (TTF_Init() != 0) {
        throw RenderError(std::string("cannot start the font library: ") + TTF_GetError());
    }
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font_) {
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw RenderError("cannot open font '" + path + "': " + error);
    }
}

Font::~Font() {
    TTF_CloseFont(font_);
    TTF_Quit();
}

const char* Font::defaultPath() {
    return M3_DEFAULT_FONT;
}

int32_t Font::lineHeight() const {
    return TTF_FontLineSkip(font_);
}

int32_t Font::advance(uint32_t codepoint) const {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!font_ || TTF_GlyphIsProvided32(font_, codepoint) == 0) return 0;
    return TTF_GlyphMetrics32(font_, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0 ? advance : 0;
}

Vector2 Font::measure(const std::string& text) const {
    const auto lines = splitLines(text);
    int32_t widest = 0;
    for (const auto& line : lines) {
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(font_, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
    }
    return {static_cast<float>(widest), static_cast<float>(lines.size() * lineHeight())};
}

std::shared_ptr<Texture> Font::render(const std::string& text) const {
    const Vector2 size = measure(text);
    if (size.x <= 0 || size.y <= 0) {
        return nullptr;
    }
    auto image = std::make_shared<Texture>(text, static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
    const SDL_Color white{255, 255, 255, 255};
    int32_t top = 0;
    for (const auto& line : splitLines(text)) {
        if (!line.empty()) {
            const SurfacePtr surface(TTF_RenderUTF8_Blended(font_, line.c_str(), white));
            if (!surface) {
                throw RenderError(std::string("cannot render text: ") + TTF_GetError());
            }
            const auto lineImage = Texture::fromSurface(line, surface.get());
            image->drawOver(*lineImage, 0, top, Color{});
        }
        top += lineHeight();
    }
    return image;
}

std::shared_ptr<Font> FontCache::get(const std::string& path, int32_t pixelSize) {
    auto& slot = fonts_[{path, pixelSize}];
    if (!slot) {
        slot = std::make_shared<Font>(path, pixelSize);
    }
    return slot;
}

}  // namespace platform
