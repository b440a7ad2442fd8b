#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/render/sdl/SdlTextureAtlas.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

namespace platform {

// Draws sorted frames onto an SDL renderer (a window's, or a software one on a surface).
// Keeps the renderer's copies of textures and of rendered texts between frames; on a graphics
// renderer they share the pages of an atlas, so that a run of draws of different pictures costs
// the driver one call.
class SdlRasterizer {
public:
    // How draws reach the renderer. Batched: each run of draws that share a texture, blend and
    // clip goes down as one list of triangles, which costs a graphics driver one call instead of
    // one a draw. Single: one copy a draw. A software renderer draws single, because its
    // triangles fill pixels differently from its copies (and screenshots keep theirs); on other
    // renderers both put down the same pixels.
    enum class Submission { Batched, Single };

    explicit SdlRasterizer(SDL_Renderer* renderer);  // not owned; the submission suits the renderer
    SdlRasterizer(SDL_Renderer* renderer, Submission submission);
    ~SdlRasterizer();
    SdlRasterizer(const SdlRasterizer&) = delete;
    SdlRasterizer& operator=(const SdlRasterizer&) = delete;

    void draw(const RenderFrame& frame);

    // The frame drawn into a new image of the frame's screen size, with SDL's software renderer.
    static std::shared_ptr<Texture> rasterize(const RenderFrame& frame);

private:
    // The renderer's copy of a picture: in the atlas, or (too large, or drawn with texture
    // coordinates outside it) a texture of its own.
    struct Picture {
        std::optional<SdlTextureAtlas::Area> area;
        SDL_Texture* own = nullptr;
    };
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        Picture picture;
        uint64_t revision = 0;
    };
    struct CachedText {
        std::shared_ptr<Texture> image;  // kept to fill the atlas again after a page was emptied
        Picture picture;
        int64_t lastUsed = 0;
    };
    // Rendered texts by font id and text; looked up by a view of the text, without a copy.
    struct TextOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
        }
    };

    // What the triangles waiting to go down share.
    struct Batch {
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        SDL_Rect clip{0, 0, 0, 0};
    };

    static Submission submissionFor(SDL_Renderer* renderer);
    SDL_Texture* upload(const Texture& texture);
    // The picture's copy, placed now if it has none; whole: its own texture.
    TexturePart show(Picture& picture, const Texture& image, bool whole);
    void update(Picture& picture, const Texture& image);
    void drop(const Picture& picture);
    TexturePart textureFor(const Texture& texture, bool whole = false);
    std::optional<TexturePart> textFor(const DrawCommand& command);
    // A white pixel in the atlas, which untextured triangles sample so that they join a run.
    std::optional<TexturePart> white();
    void drawCommand(const DrawCommand& command, const CameraView& camera, float screenHeight);
    void drawMesh(const DrawCommand& command, const CameraView& camera, float screenHeight, const SDL_Rect& clip);
    // A part of the texture into the destination, turned by the angle (degrees, clockwise) about
    // the centre (within the destination) and mirrored.
    void copy(const TexturePart& texture, const SDL_Rect& source, const SDL_FRect& destination, double angle,
              const SDL_FPoint& centre, SDL_RendererFlip flip, const Color& color, BlendMode blend, const SDL_Rect& clip);
    // The whole picture into the destination.
    void copyWhole(const TexturePart& texture, const SDL_FRect& destination, const Color& color, BlendMode blend,
                   const SDL_Rect& clip);
    // Sends what waits when the next triangles need another texture, blend or clip.
    void useBatch(SDL_Texture* texture, BlendMode blend, const SDL_Rect& clip);
    void appendQuad(const SDL_Vertex (&corners)[4]);
    void flush();
    void dropUnused();

    SDL_Renderer* renderer_;
    Submission submission_;
    std::unique_ptr<SdlTextureAtlas> atlas_;  // graphics renderers only: software ones copy pixels as they are
    Picture white_;
    Batch batch_;
    std::vector<SDL_Vertex> vertices_;  // kept between frames, with their capacity
    std::vector<int> indices_;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::map<std::pair<uint64_t, std::string>, CachedText, TextOrder> texts_;
    int64_t drawCount_ = 0;
};

}  // namespace platform
