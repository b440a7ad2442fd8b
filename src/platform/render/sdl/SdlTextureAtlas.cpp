/*
 * Packs pictures into shared square pages and tells callers where each one landed. Placing
 * searches the skylines of the existing pages, then may empty one page, then may add a page, and
 * finally uploads the pixels with their frame. Space comes back only when a whole page is emptied;
 * releasing a picture just lowers the page's live count, which decides whether emptying is
 * worthwhile. Emptying raises the page's generation, so areas handed out earlier stop matching and
 * updates or releases through them do nothing.
 */
#include "platform/render/sdl/SdlTextureAtlas.h"

#include "platform/render/RenderError.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Four pages of 2048 pixels hold a game's pictures many times over; a picture that does not fit
// keeps a texture of its own.
constexpr int kPageSize = 2048;
constexpr size_t kMaxPages = 4;
constexpr int kFrame = 1;  // pixels of copied edge around each picture

}  // namespace

SdlTextureAtlas::SdlTextureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    pageSize_ = kPageSize;
    // Pages are square, so the smaller of the renderer's two limits bounds both sides.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        pageSize_ = std::min({pageSize_, info.max_texture_width, info.max_texture_height});
}

SdlTextureAtlas::~SdlTextureAtlas() {
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

bool SdlTextureAtlas::createPage() {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pages_.push_back(Page{texture, 0, {Run{0, 0, pageSize_}}, 0, 0});
    return true;
}

// Bottom-left placement on the skyline: the lowest spot (then the leftmost) where the
// rectangle fits.
std::optional<SDL_Point> SdlTextureAtlas::allocate(Page& page, int width, int height) {
    // Runs lie in order of x and cover the page's width without gaps. The search can therefore
    // stop at the first start too far right, and the inner loop reaches the needed width before
    // the runs end.
    std::vector<Run>& runs = page.skyline;
    size_t best = runs.size();
    int bestY = INT_MAX;
    for (size_t i = 0; i < runs.size() && runs[i].x + width <= pageSize_; ++i) {
        int y = 0;
        for (size_t j = i, covered = 0; covered < static_cast<size_t>(width); ++j) {
            // The rectangle rests on the highest run below it; lower runs under it lose the space
            // between.
            y = std::max(y, runs[j].y);
            covered += static_cast<size_t>(runs[j].width);
        }
        // The strict comparison keeps the leftmost spot among equally low ones.
        if (y + height <= pageSize_ && y < bestY) {
            best = i;
            bestY = y;
        }
    }
    if (best == runs.size()) return std::nullopt;
    const int x = runs[best].x;
    // On a fresh 2048 page, a framed 102 by 52 rectangle lands at 0,0 and leaves runs of width 102
    // at height 52 and width 1946 at height 0. A second one lands at x 102, and the two runs at
    // height 52 then merge into one of width 204.
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(best), Run{x, bestY + height, width});
    // The runs under the new one shrink or go.
    for (size_t k = best + 1; k < runs.size() && runs[k].x < x + width;) {
        const int overlap = x + width - runs[k].x;
        if (overlap >= runs[k].width) {
            // The next run moves into position k, so k stays.
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        runs[k].x += overlap;
        runs[k].width -= overlap;
        break;
    }
    // Neighbours at one height become one run.
    for (size_t k = 1; k < runs.size();) {
        if (runs[k - 1].y == runs[k].y) {
            runs[k - 1].width += runs[k].width;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    page.usedPixels += static_cast<int64_t>(width) * height;
    return SDL_Point{x, bestY};
}

void SdlTextureAtlas::empty(Page& page) {
    // Ends every area handed out from this page, even those not released; their owners find out
    // through holds().
    ++page.generation;
    page.skyline = {Run{0, 0, pageSize_}};
    page.usedPixels = 0;
    page.livePixels = 0;
}

std::optional<SdlTextureAtlas::Area> SdlTextureAtlas::place(int width, int height, const uint8_t* pixels) {
    const int framedWidth = width + 2 * kFrame;
    const int framedHeight = height + 2 * kFrame;
    // The frame counts towards the limit: on a 2048 page the largest picture is 2046 pixels a
    // side.
    if (width <= 0 || height <= 0 || framedWidth > pageSize_ || framedHeight > pageSize_) return std::nullopt;
    std::optional<size_t> chosen;
    std::optional<SDL_Point> spot;
    for (size_t p = 0; p < pages_.size() && !spot; ++p) {
        spot = allocate(pages_[p], framedWidth, framedHeight);
        if (spot) chosen = p;
    }
    // A page mostly of released pictures is emptied before another page is made.
    if (!spot && !emptiedThisFrame_) {
        auto emptiest = std::min_element(pages_.begin(), pages_.end(),
                                         [](const Page& a, const Page& b) { return a.livePixels < b.livePixels; });
        // At least half of the used pixels must be released: with 1,000,000 used, 400,000 live
        // passes and 600,000 does not. The allocation that follows succeeds, since the size was
        // checked against a whole page.
        if (emptiest != pages_.end() && emptiest->livePixels * 2 <= emptiest->usedPixels) {
            empty(*emptiest);
            emptiedThisFrame_ = true;
            chosen = static_cast<size_t>(emptiest - pages_.begin());
            spot = allocate(*emptiest, framedWidth, framedHeight);
        }
    }
    if (!spot && pages_.size() < kMaxPages && createPage()) {
        chosen = pages_.size() - 1;
        spot = allocate(pages_.back(), framedWidth, framedHeight);
    }
    if (!spot) return std::nullopt;
    Page& page = pages_[*chosen];
    page.livePixels += static_cast<int64_t>(framedWidth) * framedHeight;
    // The area covers the picture without its frame, so the spot is moved in by the frame's width.
    const Area area{{page.texture, {spot->x + kFrame, spot->y + kFrame, width, height}, pageSize_, pageSize_},
                    *chosen,
                    page.generation};
    upload(area, pixels);
    return area;
}

void SdlTextureAtlas::update(const Area& area, const uint8_t* pixels) {
    if (holds(area)) upload(area, pixels);
}

bool SdlTextureAtlas::holds(const Area& area) const {
    // Pages are not removed before the atlas is destroyed, so an index stays good and the
    // generation alone tells whether the contents changed.
    return area.page < pages_.size() && pages_[area.page].generation == area.generation;
}

void SdlTextureAtlas::release(const Area& area) {
    // An area of an emptied page is skipped because its pixels left the count when the page was
    // reset. Release an area once, as a second call would subtract it again.
    if (holds(area))
        pages_[area.page].livePixels -=
            static_cast<int64_t>(area.part.rect.w + 2 * kFrame) * static_cast<int64_t>(area.part.rect.h + 2 * kFrame);
}

void SdlTextureAtlas::upload(const Area& area, const uint8_t* pixels) {
    const SDL_Rect& rect = area.part.rect;
    const int width = rect.w;
    const int height = rect.h;
    const int framedWidth = width + 2 * kFrame;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t framedRowBytes = static_cast<size_t>(framedWidth) * 4;
    framed_.resize(framedRowBytes * static_cast<size_t>(height + 2 * kFrame));
    for (int y = -kFrame; y < height + kFrame; ++y) {
        // Rows outside the picture repeat the nearest edge row: with height 10, row -1 reads row 0
        // and row 10 reads row 9.
        const uint8_t* source = pixels + rowBytes * static_cast<size_t>(std::clamp(y, 0, height - 1));
        uint8_t* row = framed_.data() + framedRowBytes * static_cast<size_t>(y + kFrame);
        for (int x = 0; x < kFrame; ++x) {
            // The first and last pixels of the row fill the side frame, which on the repeated rows
            // also fills the corners.
            std::memcpy(row + static_cast<size_t>(x) * 4, source, 4);
            std::memcpy(row + framedRowBytes - static_cast<size_t>(x + 1) * 4, source + rowBytes - 4, 4);
        }
        std::memcpy(row + static_cast<size_t>(kFrame) * 4, source, rowBytes);
    }
    const SDL_Rect framedRect{rect.x - kFrame, rect.y - kFrame, framedWidth, height + 2 * kFrame};
    if (SDL_UpdateTexture(area.part.texture, &framedRect, framed_.data(), static_cast<int>(framedRowBytes)) != 0)
        throw RenderError(std::string("cannot fill the texture atlas: ") + SDL_GetError());
}

}  // namespace platform
