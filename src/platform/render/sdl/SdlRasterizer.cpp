#include "platform/render/sdl/SdlRasterizer.h"

#include "platform/render/RenderError.h"
#include "platform/render/sdl/SdlHandles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// World rectangle to SDL's top-left pixel space.
SDL_FRect toSdl(const CameraView& camera, const Rect& world, float screenHeight) {
    const Vector3 low = camera.worldToScreenPoint({world.x, world.y, 0.0f});
    const Vector3 high = camera.worldToScreenPoint({world.xMax(), world.yMax(), 0.0f});
    return {low.x, screenHeight - high.y, high.x - low.x, high.y - low.y};
}

SDL_FPoint pivotWithin(const CameraView& camera, Vector3 pivot, const SDL_FRect& destination, float screenHeight) {
    const Vector3 p = camera.worldToScreenPoint(pivot);
    return {p.x - destination.x, screenHeight - p.y - destination.y};
}

void applyColor(SDL_Texture* texture, const Color& color) {
    SDL_SetTextureColorMod(texture, Color::toByte(color.r), Color::toByte(color.g), Color::toByte(color.b));
    SDL_SetTextureAlphaMod(texture, Color::toByte(color.a));
}

SDL_Rect pixelClip(const Rect& pixels, float screenHeight) {
    return {static_cast<int>(pixels.x), static_cast<int>(screenHeight - pixels.yMax()), static_cast<int>(pixels.width),
            static_cast<int>(pixels.height)};
}

// Clips to the camera's viewport and, for a masked draw, to the mask's screen area as well.
void applyClip(SDL_Renderer* renderer, const DrawCommand& command, const CameraView& camera, float screenHeight) {
    SDL_Rect clip = pixelClip(camera.pixelRect(), screenHeight);
    if (command.mask) {
        const SDL_FRect area = toSdl(camera, *command.mask, screenHeight);
        const SDL_Rect mask{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                            static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
        SDL_Rect both{0, 0, 0, 0};
        if (!SDL_IntersectRect(&clip, &mask, &both)) both = {0, 0, 0, 0};
        clip = both;
    }
    SDL_RenderSetClipRect(renderer, &clip);
}

void applyBlend(SDL_Texture* texture, BlendMode blend) {
    SDL_SetTextureBlendMode(texture, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

SDL_RendererFlip flipOf(const DrawCommand& command) {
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

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRasterizer::~SdlRasterizer() {
    for (auto& [id, cached] : textures_) {
        SDL_DestroyTexture(cached.texture);
    }
    for (auto& [key, cached] : texts_) {
        SDL_DestroyTexture(cached.texture);
    }
}

SDL_Texture* SdlRasterizer::upload(const Texture& texture) {
    SDL_Texture* result = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            texture.width(), texture.height());
    if (!result) {
        throw RenderError("cannot upload texture '" + texture.name() + "': " + SDL_GetError());
    }
    SDL_UpdateTexture(result, nullptr, texture.bytes().data(), texture.width() * 4);
    SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    return result;
}

SDL_Texture* SdlRasterizer::textureFor(const std::shared_ptr<const Texture>& texture) {
    auto& cached = textures_[texture->id()];
    if (!cached.texture) {
        cached.texture = upload(*texture);
        cached.source = texture;
        cached.revision = texture->revision();
    } else if (cached.revision != texture->revision()) {
        SDL_UpdateTexture(cached.texture, nullptr, texture->bytes().data(), texture->width() * 4);
        cached.revision = texture->revision();
    }
    return cached.texture;
}

SDL_Texture* SdlRasterizer::textFor(const DrawCommand& command) {
    auto& cached = texts_[{command.font.get(), command.name}];
    if (cached.texture && cached.font.lock() != command.font) {
        SDL_DestroyTexture(cached.texture);  // a new font at a freed font's address
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        const auto image = command.font->render(command.name);
        if (!image) {
            return nullptr;
        }
        cached.texture = upload(*image);
        cached.font = command.font;
    }
    cached.lastUsed = drawCount_;
    return cached.texture;
}

void SdlRasterizer::dropUnused() {
    std::erase_if(textures_, [](auto& entry) {
        if (entry.second.source.expired()) {
            SDL_DestroyTexture(entry.second.texture);
            return true;
        }
        return false;
    });
    std::erase_if(texts_, [this](auto& entry) {
        if (entry.second.lastUsed < drawCount_) {
            SDL_DestroyTexture(entry.second.texture);
            return true;
        }
        return false;
    });
}

void SdlRasterizer::drawCommand(const DrawCommand& command, const CameraView& camera, float screenHeight) {
    applyClip(renderer_, command, camera, screenHeight);
    if (command.kind == DrawCommand::Kind::Text) {
        SDL_Texture* text = textFor(command);
        if (text) {
            const SDL_FRect destination = toSdl(camera, command.worldRect, screenHeight);
            applyColor(text, command.color);
            applyBlend(text, command.blend);
            SDL_RenderCopyF(renderer_, text, nullptr, &destination);
        }
        return;
    }
    SDL_Texture* texture = textureFor(command.sprite->texture());
    applyColor(texture, command.color);
    applyBlend(texture, command.blend);
    const Rect& source = command.sprite->textureRect();
    const auto drawPiece = [&](const Rect& world, float visibleWidth, float visibleHeight) {
        // A cut tile shows the left and bottom part of the sprite.
        const SDL_Rect cut{static_cast<int>(source.x),
                           static_cast<int>(std::lround(source.y + source.height * (1.0f - visibleHeight))),
                           static_cast<int>(std::lround(source.width * visibleWidth)),
                           static_cast<int>(std::lround(source.height * visibleHeight))};
        if (cut.w <= 0 || cut.h <= 0) {
            return;
        }
        const SDL_FRect destination = toSdl(camera, world, screenHeight);
        const SDL_FPoint centre = pivotWithin(camera, command.position, destination, screenHeight);
        SDL_RenderCopyExF(renderer_, texture, &cut, &destination, -command.rotation, &centre, flipOf(command));
    };
    const Rect& area = command.worldRect;
    if (command.drawMode == SpriteDrawMode::Simple || command.tileSize.x <= 0 || command.tileSize.y <= 0) {
        drawPiece(area, 1.0f, 1.0f);
        return;
    }
    for (float y = area.y; y < area.yMax() - 1e-5f; y += command.tileSize.y) {
        const float height = std::min(command.tileSize.y, area.yMax() - y);
        for (float x = area.x; x < area.xMax() - 1e-5f; x += command.tileSize.x) {
            const float width = std::min(command.tileSize.x, area.xMax() - x);
            drawPiece({x, y, width, height}, width / command.tileSize.x, height / command.tileSize.y);
        }
    }
}

void SdlRasterizer::draw(const RenderFrame& frame) {
    ++drawCount_;
    const float screenHeight = frame.screenSize.y;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    size_t next = 0;
    for (size_t c = 0; c < frame.cameras.size(); ++c) {
        const CameraView& camera = frame.cameras[c];
        const Rect pixels = camera.pixelRect();
        const SDL_Rect clip = pixelClip(pixels, screenHeight);
        SDL_RenderSetClipRect(renderer_, &clip);
        if (camera.background) {
            const Color& bg = *camera.background;
            SDL_SetRenderDrawColor(renderer_, Color::toByte(bg.r), Color::toByte(bg.g), Color::toByte(bg.b),
                                   Color::toByte(bg.a));
            SDL_RenderFillRect(renderer_, &clip);
        }
        for (; next < frame.commands.size() && frame.commands[next].camera == static_cast<int32_t>(c); ++next) {
            drawCommand(frame.commands[next], camera, screenHeight);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropUnused();
}

std::shared_ptr<Texture> SdlRasterizer::rasterize(const RenderFrame& frame) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(frame.screenSize.x),
                                                      static_cast<int>(frame.screenSize.y), 32,
                                                      SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw RenderError(std::string("cannot create a frame surface: ") + SDL_GetError());
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        throw RenderError(std::string("cannot create the software renderer: ") + SDL_GetError());
    }
    {
        SdlRasterizer rasterizer(renderer.get());
        rasterizer.draw(frame);
        SDL_RenderPresent(renderer.get());
    }
    return Texture::fromSurface("frame", surface.get());
}

}  // namespace platform
