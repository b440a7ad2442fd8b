/*
 * Turns UI meshes grey: quad textures are swapped for cached grey copies and vertex colours become
 * their luminance. Apply drives the work and gets the copies from Of, which keys them by texture
 * id in an instance owned by the calling thread, so threads share no cache.
 */
#include "platform/ui/GreyTextures.h"

namespace platform {

namespace {

float luminance(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

}  // namespace

GreyTextures& GreyTextures::Instance() {
    static thread_local GreyTextures textures;
    return textures;
}

std::shared_ptr<const Texture> GreyTextures::Of(const std::shared_ptr<const Texture>& texture) {
    std::erase_if(copies_, [](const auto& entry) { return entry.second.source.expired(); });
    auto& copy = copies_[texture->id()];
    // A matching id is not enough: the weak source must still lock to this same texture, or the
    // copy is rebuilt.
    if (!copy.grey || copy.source.lock() != texture) {
        auto grey = std::make_shared<Texture>(texture->name() + "#grey", texture->width(), texture->height());
        const auto& from = texture->bytes();
        auto& to = grey->bytes();
        for (size_t i = 0; i + 3 < from.size(); i += 4) {
            // Adding 0.5 rounds to nearest: 99.6 becomes 100, where the cast alone would give 99.
            const auto y = static_cast<uint8_t>(luminance(from[i], from[i + 1], from[i + 2]) + 0.5f);
            to[i] = to[i + 1] = to[i + 2] = y;
            to[i + 3] = from[i + 3];
        }
        copy = {texture, std::move(grey)};
    }
    return copy.grey;
}

void GreyTextures::Apply(UIMesh& mesh) {
    for (UIQuad& quad : mesh.quads()) {
        if (quad.texture) {
            quad.texture = Of(quad.texture);
        }
        for (UIVertex& v : quad.corners) {
            const float y = luminance(v.color.r, v.color.g, v.color.b);
            v.color = {y, y, y, v.color.a};
        }
    }
}

}  // namespace platform
