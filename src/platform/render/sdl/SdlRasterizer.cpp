/*
 * Draws a RenderFrame through an SDL renderer. draw() clears the target and walks the cameras with
 * their commands, and drawCommand turns a command into textured quads or a mesh. Under
 * Submission::Batched the triangles collect in vertices_ and indices_ until the texture, blend
 * mode or clip changes, and flush() sends them; under Single, copies go to SDL at once. Pictures
 * are cached by texture id, or by font and text, and live on atlas pages or in textures of their
 * own. Code that changes pixels or draws outside the batch has to flush first, or waiting
 * triangles come out wrong or late.
 */
#include "platform/render/sdl/SdlRasterizer.h"

#include "platform/render/RenderError.h"
#include "platform/render/sdl/SdlHandles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// World rectangle to SDL's top-left pixel space.
SDL_FRect toSdl(const CameraView& camera, const Rect& world, float screenHeight) {
    // World y grows upwards and SDL's downwards, so the top edge comes from the high corner: a top
    // at screen y 500 on a screen 720 high becomes y 220.
    const Vector3 low = camera.worldToScreenPoint({world.x, world.y, 0.0f});
    const Vector3 high = camera.worldToScreenPoint({world.xMax(), world.yMax(), 0.0f});
    return {low.x, screenHeight - high.y, high.x - low.x, high.y - low.y};
}

// SDL turns a copy about a point measured from the destination's top-left corner. With the
// destination at (100, 200) and a screen 720 high, a pivot at screen point (150, 470) gives (50,
// 50).
SDL_FPoint pivotWithin(const CameraView& camera, Vector3 pivot, const SDL_FRect& destination, float screenHeight) {
    const Vector3 p = camera.worldToScreenPoint(pivot);
    return {p.x - destination.x, screenHeight - p.y - destination.y};
}

// Colour and alpha modulation stay on the texture until set again, so a draw that skipped this
// would take the tint of the one before.
void applyColor(SDL_Texture* texture, const Color& color) {
    SDL_SetTextureColorMod(texture, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b));
    SDL_SetTextureAlphaMod(texture, Color::toByte(color.a));
}

// The casts drop fractions. On a screen 720 high, {0, 0, 640, 360} becomes {0, 360, 640, 360}, the
// lower half.
SDL_Rect pixelClip(const Rect& pixels, float screenHeight) {
    return {static_cast<int>(pixels.x), static_cast<int>(screenHeight - pixels.yMax()), static_cast<int>(pixels.width),
            static_cast<int>(pixels.height)};
}

// The camera's viewport and, for a masked draw, the mask's screen area as well.
SDL_Rect clipOf(const DrawCommand& command, const CameraView& camera, float screenHeight) {
    SDL_Rect clip = pixelClip(camera.pixelRect(), screenHeight);
    if (command.mask()) {
        const SDL_FRect area = toSdl(camera, *command.mask(), screenHeight);
        // The origin rounds down and the size rounds up: x 10.4 and width 5.2 become 10 and 6.
        const SDL_Rect mask{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                            static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
        SDL_Rect both{0, 0, 0, 0};
        // Without an overlap the clip is one fixed empty rectangle, so such clips compare as equal
        // in useBatch.
        if (!SDL_IntersectRect(&clip, &mask, &both)) both = {0, 0, 0, 0};
        clip = both;
    }
    return clip;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(const Color& color) {
    return {Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b), Color::toByte(color.a)};
}

void applyBlend(SDL_Texture* texture, BlendMode blend) {
    SDL_SetTextureBlendMode(texture, sdlBlend(blend));
}

// SDL_Rect is a plain C struct without a comparison; useBatch and draw compare clips with this
// one.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

SDL_RendererFlip flipOf(const DrawCommand& command) {
    // The flip values are bits, so both can be set together; the result of | on the enum is an
    // int, hence the cast at the end.
    int flip = SDL_FLIP_NONE;
    if (command.flipX) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (command.flipY) {
        flip |= SDL_FLIP_VERTICAL;
    }
    return static_cast<SDL_RendererFlip>(flip);
}

}  // namespace

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer) : SdlRasterizer(renderer, submissionFor(renderer)) {}

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer, Submission submission)
    : renderer_(renderer), submission_(submission) {
    // The atlas depends on the kind of renderer and not on the submission: a software renderer
    // gets none even when asked to batch, and an accelerated one has it under Single too. A failed
    // query also means no atlas.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        atlas_ = std::make_unique<SdlTextureAtlas>(renderer);
}

// Picks batching for accelerated renderers; a renderer that cannot be queried is treated as a
// software one.
SdlRasterizer::Submission SdlRasterizer::submissionFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 ? Submission::Batched
                                                                                                  : Submission::Single;
}

SdlRasterizer::~SdlRasterizer() {
    // The SDL renderer must still be alive here, because SDL destroys a renderer's textures along
    // with it.
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.picture.own);
    for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.picture.own);
}

// The caller owns the result. A failed creation throws, so no null comes back.
SDL_Texture* SdlRasterizer::upload(const Texture& texture) {
    SDL_Texture* result = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            texture.width(), texture.height());
    if (!result) {
        throw RenderError("cannot upload texture '" + texture.name() + "': " + SDL_GetError());
    }
    // The last argument is the length of a row in bytes: four per pixel, with no padding between
    // rows.
    SDL_UpdateTexture(result, nullptr, texture.bytes().data(), texture.width() * 4);
    SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    return result;
}

// Returns where the image's pixels are, uploading them if needed. With an atlas, an area that is
// still held is reused, and otherwise the image is placed anew. An image the atlas gives no area
// for, or a caller that asks for the whole texture, gets a texture of its own, made once and kept.
TexturePart SdlRasterizer::show(Picture& picture, const Texture& image, bool whole) {
    if (atlas_ && !whole) {
        if (picture.area && atlas_->holds(*picture.area)) {
            return picture.area->part;
        }
        flush();  // placing may empty a page that waiting triangles sample
        picture.area = atlas_->place(image.width(), image.height(), image.bytes().data());
        // The second pass finds the new area held and returns its part.
        if (picture.area) return show(picture, image, whole);
    }
    if (!picture.own) picture.own = upload(image);
    return {picture.own, {0, 0, image.width(), image.height()}, image.width(), image.height()};
}

void SdlRasterizer::update(Picture& picture, const Texture& image) {
    flush();  // the triangles that wait were drawn with the old pixels
    // Both homes are refreshed: a picture can sit on a page for sprites and also have its own
    // texture for a mesh that needs it whole.
    if (picture.area) atlas_->update(*picture.area, image.bytes().data());
    if (picture.own) SDL_UpdateTexture(picture.own, nullptr, image.bytes().data(), image.width() * 4);
}

// Does not flush, so the caller must make sure that no waiting triangle still uses the picture.
void SdlRasterizer::drop(const Picture& picture) {
    if (picture.area) atlas_->release(*picture.area);
    SDL_DestroyTexture(picture.own);
}

TexturePart SdlRasterizer::textureFor(const Texture& texture, bool whole) {
    auto& cached = textures_[texture.id()];
    // A new entry's weak pointer is empty and counts as expired, so a first use lands here and
    // show() uploads the pixels. The weak pointer does not keep the texture alive, which lets
    // dropUnused see when it is gone.
    if (cached.source.expired()) {
        cached.source = texture.weak_from_this();
        cached.revision = texture.revision();
    } else if (cached.revision != texture.revision()) {
        // A new revision rewrites the pixels in place, so the picture keeps its home and no second
        // upload of the same image follows.
        update(cached.picture, texture);
        cached.revision = texture.revision();
    }
    return show(cached.picture, texture, whole);
}

std::optional<TexturePart> SdlRasterizer::textFor(const DrawCommand& command) {
    // Colour is not part of the key: the tint is applied when the image is copied, so one image
    // serves a text in any colour.
    auto found = texts_.find(std::pair{command.font->id(), command.name});
    if (found == texts_.end()) {
        auto image = command.font->render(std::string(command.name));
        // Text without an image leaves no entry, so the font is asked again at the next draw.
        if (!image) {
            return std::nullopt;
        }
        found = texts_.emplace(std::pair{command.font->id(), std::string(command.name)}, CachedText{std::move(image), {}, 0})
                    .first;
    }
    // Replaces the 0 of a new entry before dropUnused compares it; otherwise the text would be
    // dropped at the end of this draw.
    found->second.lastUsed = drawCount_;
    return show(found->second.picture, *found->second.image, false);
}

// A single white pixel on an atlas page lets untextured meshes join a batch with pictures of the
// same page. Without an atlas, or without room for the pixel, the result is empty and the mesh is
// drawn with no texture.
std::optional<TexturePart> SdlRasterizer::white() {
    if (!atlas_) return std::nullopt;
    // The area has to be tested at each use, since a page may have been emptied since the pixel
    // was placed.
    if (!white_.area || !atlas_->holds(*white_.area)) {
        flush();
        static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
        white_.area = atlas_->place(1, 1, kWhite);
        if (!white_.area) return std::nullopt;
    }
    return white_.area->part;
}

// Textures go once their source no longer exists, and texts once a draw passes without them: a
// text last used in draw 7 is dropped at the end of draw 8.
void SdlRasterizer::dropUnused() {
    std::erase_if(textures_, [this](auto& entry) {
        if (entry.second.source.expired()) {
            drop(entry.second.picture);
            return true;
        }
        return false;
    });
    std::erase_if(texts_, [this](auto& entry) {
        if (entry.second.lastUsed < drawCount_) {
            drop(entry.second.picture);
            return true;
        }
        return false;
    });
}

// Must run before new vertices are added. It sends the waiting run if texture, blend mode or clip
// differs, so adding first would draw the new triangles with the old state. An empty run has no
// state to keep and simply takes the new one.
void SdlRasterizer::useBatch(SDL_Texture* texture, BlendMode blend, const SDL_Rect& clip) {
    if (!vertices_.empty() && texture == batch_.texture && blend == batch_.blend && clip == batch_.clip) return;
    flush();
    batch_ = {texture, blend, clip};
}

void SdlRasterizer::flush() {
    if (vertices_.empty()) return;
    SDL_RenderSetClipRect(renderer_, &batch_.clip);
    if (batch_.texture) {
        // The texture may still carry the tint of an earlier single copy, which would multiply
        // with the vertex colours.
        applyColor(batch_.texture, Color{});  // vertex colours tint the triangles
        applyBlend(batch_.texture, batch_.blend);
    }
    // Untextured triangles blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batch_.blend));
    SDL_RenderGeometry(renderer_, batch_.texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    // Background fills in draw() use this same mode and have to overwrite what is there, not blend
    // with it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    vertices_.clear();
    indices_.clear();
}

// Corners go round the quad in order, and its two triangles share the edge between corners 1 and
// 3. With 8 vertices waiting, the indices added are 8, 9, 11, 9, 10 and 11.
void SdlRasterizer::appendQuad(const SDL_Vertex (&corners)[4]) {
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    for (const int corner : {0, 1, 3, 1, 2, 3}) indices_.push_back(first + corner);
}

void SdlRasterizer::copy(const TexturePart& placed, const SDL_Rect& part, const SDL_FRect& destination, double angle,
                         const SDL_FPoint& centre, SDL_RendererFlip flip, const Color& color, BlendMode blend,
                         const SDL_Rect& clip) {
    SDL_Texture* texture = placed.texture;
    // The part is given in pixels of the picture and moved to where the picture lies: part (16, 0)
    // of a picture placed at (64, 32) starts at (80, 32).
    const SDL_Rect source{placed.rect.x + part.x, placed.rect.y + part.y, part.w, part.h};
    // Nothing waits under Single, as drawMesh flushes its own triangles, so copying straight away
    // keeps the draw order.
    if (submission_ == Submission::Single) {
        SDL_RenderSetClipRect(renderer_, &clip);
        applyColor(texture, color);
        applyBlend(texture, blend);
        SDL_RenderCopyExF(renderer_, texture, &source, &destination, angle, &centre, flip);
        return;
    }
    // A wholly transparent copy changes no pixel; a graphics driver still pays for its triangles.
    if (Color::toByte(color.a) == 0) return;
    // The corners as SDL works them out for a turned copy, step by step, so that both ways put
    // down the same pixels.
    const int width = placed.textureWidth;
    const int height = placed.textureHeight;
    const auto radians = static_cast<float>(M_PI * angle / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float minU = static_cast<float>(source.x) / static_cast<float>(width);
    const float minV = static_cast<float>(source.y) / static_cast<float>(height);
    const float maxU = static_cast<float>(source.x + source.w) / static_cast<float>(width);
    const float maxV = static_cast<float>(source.y + source.h) / static_cast<float>(height);
    const float centreX = centre.x + destination.x;
    const float centreY = centre.y + destination.y;
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    // A flip swaps the edges and leaves the texture coordinates alone. With x 100, width 40 and
    // centre 120, minX and maxX are -20 and 20; flipped, they are 20 and -20.
    const float minX = (flipX ? destination.x + destination.w : destination.x) - centreX;
    const float maxX = (flipX ? destination.x : destination.x + destination.w) - centreX;
    const float minY = (flipY ? destination.y + destination.h : destination.y) - centreY;
    const float maxY = (flipY ? destination.y : destination.y + destination.h) - centreY;
    const SDL_Color tint = sdlColor(color);
    // Turns the offset from the centre and then moves it back to the centre. As y grows downwards
    // here, a positive angle turns clockwise.
    const auto corner = [&](float x, float y, float u, float v) {
        return SDL_Vertex{{(c * x - s * y) + centreX, (s * x + c * y) + centreY}, tint, {u, v}};
    };
    useBatch(texture, blend, clip);
    appendQuad({corner(minX, minY, minU, minV), corner(maxX, minY, maxU, minV), corner(maxX, maxY, maxU, maxV),
                corner(minX, maxY, minU, maxV)});
}

// The plain case used for text: the full picture, with no turn, flip or cut, so the corners come
// straight from the destination.
void SdlRasterizer::copyWhole(const TexturePart& placed, const SDL_FRect& destination, const Color& color, BlendMode blend,
                              const SDL_Rect& clip) {
    SDL_Texture* texture = placed.texture;
    const bool whole = placed.whole();
    if (submission_ == Submission::Single) {
        SDL_RenderSetClipRect(renderer_, &clip);
        applyColor(texture, color);
        applyBlend(texture, blend);
        // A null source means the entire texture to SDL.
        SDL_RenderCopyF(renderer_, texture, whole ? nullptr : &placed.rect, &destination);
        return;
    }
    const SDL_Color tint = sdlColor(color);
    if (tint.a == 0) return;
    const float right = destination.x + destination.w;
    const float bottom = destination.y + destination.h;
    // A part of a page is addressed the way a copy of that part addresses it.
    const auto width = static_cast<float>(placed.textureWidth);
    const auto height = static_cast<float>(placed.textureHeight);
    // A picture at x 64 and 128 wide on a page 1024 wide runs from u 0.0625 to 0.1875.
    const float minU = whole ? 0.0f : static_cast<float>(placed.rect.x) / width;
    const float minV = whole ? 0.0f : static_cast<float>(placed.rect.y) / height;
    const float maxU = whole ? 1.0f : static_cast<float>(placed.rect.x + placed.rect.w) / width;
    const float maxV = whole ? 1.0f : static_cast<float>(placed.rect.y + placed.rect.h) / height;
    useBatch(texture, blend, clip);
    appendQuad({SDL_Vertex{{destination.x, destination.y}, tint, {minU, minV}},
                SDL_Vertex{{right, destination.y}, tint, {maxU, minV}}, SDL_Vertex{{right, bottom}, tint, {maxU, maxV}},
                SDL_Vertex{{destination.x, bottom}, tint, {minU, maxV}}});
}

// Adds the mesh to the batch with its vertices already in screen pixels. The texture coordinates
// are moved to the page when the picture, or the white pixel that takes its place, lies on one.
void SdlRasterizer::drawMesh(const DrawCommand& command, const CameraView& camera, float screenHeight,
                             const SDL_Rect& clip) {
    const std::vector<MeshVertex>& meshVertices = command.mesh->vertices;
    std::optional<TexturePart> placed;
    if (command.texture) {
        // Coordinates outside the picture clamp to its edge in a texture of its own only.
        const bool inside = std::all_of(meshVertices.begin(), meshVertices.end(), [](const MeshVertex& v) {
            return v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f;
        });
        // On a page, coordinates beyond the picture would run into its neighbours.
        placed = textureFor(*command.texture, !inside);
    } else if (submission_ == Submission::Batched) {
        placed = white();  // white times the vertex colour is the vertex colour
    }
    const bool untextured = !command.texture && placed;
    const bool whole = placed && placed->whole();
    const auto toPage = [&](Vector2 uv) -> SDL_FPoint {
        // Every vertex samples the middle of the white pixel, so filtering mixes in no neighbour.
        // For a pixel at x 10 on a page 1024 wide, u is 10.5 / 1024.
        if (untextured)
            return {(static_cast<float>(placed->rect.x) + 0.5f) / static_cast<float>(placed->textureWidth),
                    (static_cast<float>(placed->rect.y) + 0.5f) / static_cast<float>(placed->textureHeight)};
        if (!placed || whole) return {uv.x, uv.y};
        // For a picture at x 64 and 128 wide on a page 1024 wide, u 0.5 becomes (64 + 64) / 1024 =
        // 0.125.
        return {(static_cast<float>(placed->rect.x) + uv.x * static_cast<float>(placed->rect.w)) /
                    static_cast<float>(placed->textureWidth),
                (static_cast<float>(placed->rect.y) + uv.y * static_cast<float>(placed->rect.h)) /
                    static_cast<float>(placed->textureHeight)};
    };
    useBatch(placed ? placed->texture : nullptr, command.blend, clip);
    // Read after useBatch, which may have emptied the list; an earlier value would make the
    // indices point past the end.
    const int first = static_cast<int>(vertices_.size());
    for (const MeshVertex& mv : meshVertices) {
        const MeshVertex v{mv.position, mv.color * command.color, mv.uv};  // the material's tint
        const Vector3 p = camera.worldToScreenPoint(Vector3(v.position));
        vertices_.push_back({{p.x, screenHeight - p.y}, sdlColor(v.color), toPage(v.uv)});
    }
    // Mesh indices count from the mesh's own first vertex, so they are shifted to its place in the
    // batch.
    for (const int32_t index : command.mesh->indices) indices_.push_back(first + index);
    // The next copy goes to SDL directly, and a mesh left waiting would be drawn over it.
    if (submission_ == Submission::Single) flush();
}

void SdlRasterizer::drawCommand(const DrawCommand& command, const CameraView& camera, float screenHeight) {
    const SDL_Rect clip = clipOf(command, camera, screenHeight);
    if (command.kind == DrawCommand::Kind::Mesh) {
        drawMesh(command, camera, screenHeight, clip);
        return;
    }
    if (command.kind == DrawCommand::Kind::Text) {
        // Text that yields no image is skipped.
        if (const auto text = textFor(command))
            copyWhole(*text, toSdl(camera, command.worldRect, screenHeight), command.color, command.blend, clip);
        return;
    }
    // Looked up once and reused for all tiles of the command; copy() places no picture, so the
    // part stays valid through the loops.
    const TexturePart texture = textureFor(*command.sprite->texture());
    const Rect& source = command.sprite->textureRect();
    // Picture rows count downwards, so the bottom part starts further down: with source y 64,
    // height 32 and a quarter visible, the cut starts at y 88 and is 8 high.
    const auto drawPiece = [&](const Rect& world, float visibleWidth, float visibleHeight) {
        // A cut tile shows the left and bottom part of the sprite.
        const SDL_Rect cut{static_cast<int>(source.x),
                           static_cast<int>(std::lround(source.y + source.height * (1.0f - visibleHeight))),
                           static_cast<int>(std::lround(source.width * visibleWidth)),
                           static_cast<int>(std::lround(source.height * visibleHeight))};
        // A sliver of less than half a pixel rounds to nothing and is left out.
        if (cut.w <= 0 || cut.h <= 0) {
            return;
        }
        const SDL_FRect destination = toSdl(camera, world, screenHeight);
        // Tiles all turn about the command's position, not about their own centres, so a turned
        // area stays in one piece.
        const SDL_FPoint centre = pivotWithin(camera, command.position, destination, screenHeight);
        // The sign changes because SDL turns clockwise on its downward y axis.
        copy(texture, cut, destination, -command.rotation, centre, flipOf(command), command.color, command.blend, clip);
    };
    const Rect& area = command.worldRect;
    // A tile size of zero or less would keep the loops below from advancing, so such a command
    // draws a single piece.
    if (command.drawMode == SpriteDrawMode::Simple || command.tileSize.x <= 0 || command.tileSize.y <= 0) {
        drawPiece(area, 1.0f, 1.0f);
        return;
    }
    // Tiles start at the area's lower left corner, and the last in a row or column is cut. An area
    // 2.5 wide with tiles 1 wide gives widths 1, 1 and 0.5. The small margin stops rounding errors
    // from adding one more sliver.
    for (float y = area.y; y < area.yMax() - 1e-5f; y += command.tileSize.y) {
        const float height = std::min(command.tileSize.y, area.yMax() - y);
        for (float x = area.x; x < area.xMax() - 1e-5f; x += command.tileSize.x) {
            const float width = std::min(command.tileSize.x, area.xMax() - x);
            drawPiece({x, y, width, height}, width / command.tileSize.x, height / command.tileSize.y);
        }
    }
}

void SdlRasterizer::draw(const RenderFrame& frame) {
    // Raised before any command is drawn, so that texts used in this frame carry the new number
    // and dropUnused can tell them from the rest.
    ++drawCount_;
    if (atlas_) atlas_->startFrame();
    const float screenHeight = frame.screenSize.y;
    // A first camera over the whole screen fills it with its background: the clear does that,
    // without the driver filling the screen a second time.
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // cameras[0] is read after the list is known to hold a camera. The viewport must match the
    // output size exactly; otherwise the background is filled in the loop below.
    const bool clearIsBackground = !frame.cameras.empty() && frame.cameras[0].background &&
                                   pixelClip(frame.cameras[0].pixelRect(), screenHeight) ==
                                       SDL_Rect{0, 0, outputWidth, outputHeight};
    // In the other case the target starts opaque black, which stays visible where no camera draws.
    const Color clear = clearIsBackground ? *frame.cameras[0].background : Color{0.0f, 0.0f, 0.0f, 1.0f};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Color::toByte(clear.r), Color::toByte(clear.g), Color::toByte(clear.b),
                           Color::toByte(clear.a));
    SDL_RenderClear(renderer_);
    // Runs through the commands once, across all cameras, so they must be grouped by camera in the
    // order of the camera list. A command out of that order would hold back itself and those after
    // it.
    size_t next = 0;
    for (size_t c = 0; c < frame.cameras.size(); ++c) {
        const CameraView& camera = frame.cameras[c];
        // A camera without a background of its own draws on: its triangles may join the run
        // that waits (each run carries its clip).
        if (camera.background && !(c == 0 && clearIsBackground)) {
            const SDL_Rect clip = pixelClip(camera.pixelRect(), screenHeight);
            // Triangles of earlier cameras must reach the target before this fill, or they would
            // be drawn on top of it.
            flush();
            SDL_RenderSetClipRect(renderer_, &clip);
            const Color& bg = *camera.background;
            SDL_SetRenderDrawColor(renderer_, Color::toByte(bg.r), Color::toByte(bg.g), Color::toByte(bg.b),
                                   Color::toByte(bg.a));
            SDL_RenderFillRect(renderer_, &clip);
        }
        for (; next < frame.commands.size() && frame.commands[next].camera == static_cast<int32_t>(c); ++next) {
            drawCommand(frame.commands[next], camera, screenHeight);
        }
    }
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Comes after the last flush, since waiting triangles may still use a picture that is about to
    // be dropped.
    dropUnused();
}

// Draws the frame in memory and returns it as a texture. The software renderer makes the
// rasterizer use single copies without an atlas.
std::shared_ptr<Texture> SdlRasterizer::rasterize(const RenderFrame& frame) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(frame.screenSize.x),
                                                      static_cast<int>(frame.screenSize.y), 32,
                                                      SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw RenderError(std::string("cannot create a frame surface: ") + SDL_GetError());
    }
    // Declared after the surface it draws into, so it is destroyed before the surface.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        throw RenderError(std::string("cannot create the software renderer: ") + SDL_GetError());
    }
    {
        // The inner scope frees the rasterizer's textures while their renderer still exists.
        SdlRasterizer rasterizer(renderer.get());
        rasterizer.draw(frame);
        // SDL may hold drawing commands back; presenting carries them out, so the surface has its
        // pixels before it is read.
        SDL_RenderPresent(renderer.get());
    }
    return Texture::fromSurface("frame", surface.get());
}

}  // namespace platform
