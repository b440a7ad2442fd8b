#include "platform/render/ScrolledSprite.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// One stretch along an axis: the part [from, to] of the sprite's area shows the picture's part
// [pictureFrom, pictureTo]; both in fractions 0..1.
struct Stretch {
    float from, to, pictureFrom, pictureTo;
};

// The picture at fraction p shows what lies at p + offset, wrapped: cut where that passes 1.
std::vector<Stretch> Cut(float offset, bool flip) {
    const float o = offset - std::floor(offset);
    std::vector<Stretch> stretches;
    if (o <= 0.0f || o >= 1.0f) stretches.push_back({0.0f, 1.0f, 0.0f, 1.0f});
    else stretches = {{0.0f, 1.0f - o, o, 1.0f}, {1.0f - o, 1.0f, 0.0f, o}};
    if (flip)  // a mirrored sprite shows the picture's left at its right
        for (Stretch& s : stretches) s = {1.0f - s.to, 1.0f - s.from, s.pictureTo, s.pictureFrom};
    return stretches;
}

}  // namespace

MeshDraw ScrolledSprite(const SpriteDraw& draw, Vector2 offset) {
    MeshDraw mesh{nullptr, nullptr, draw.sorting, draw.style};
    if (!draw.sprite || !draw.sprite->texture()) return mesh;
    const Texture& texture = *draw.sprite->texture();
    const Rect& source = draw.sprite->textureRect();
    const Rect area = draw.worldRect();
    const float radians = draw.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const Vector2 pivot{draw.position.x, draw.position.y};
    // A point of the area by its fractions, turned about the pivot.
    const auto corner = [&](float u, float v) {
        const Vector2 d{area.x + u * area.width - pivot.x, area.y + v * area.height - pivot.y};
        return Vector2{pivot.x + d.x * cosine - d.y * sine, pivot.y + d.x * sine + d.y * cosine};
    };
    // Texture coordinates of a picture fraction (v from the bottom; the texture from its top).
    const auto uv = [&](float pu, float pv) {
        return Vector2{(source.x + pu * source.width) / static_cast<float>(texture.width()),
                       (source.y + (1.0f - pv) * source.height) / static_cast<float>(texture.height())};
    };
    const bool flipX = draw.flipX != (draw.scale.x < 0.0f);
    const bool flipY = draw.flipY != (draw.scale.y < 0.0f);
    auto data = std::make_shared<MeshData>();
    for (const Stretch& x : Cut(offset.x, flipX)) {
        for (const Stretch& y : Cut(offset.y, flipY)) {
            const auto base = static_cast<int32_t>(data->vertices.size());
            data->vertices.push_back({corner(x.from, y.to), draw.color, uv(x.pictureFrom, y.pictureTo)});
            data->vertices.push_back({corner(x.to, y.to), draw.color, uv(x.pictureTo, y.pictureTo)});
            data->vertices.push_back({corner(x.to, y.from), draw.color, uv(x.pictureTo, y.pictureFrom)});
            data->vertices.push_back({corner(x.from, y.from), draw.color, uv(x.pictureFrom, y.pictureFrom)});
            for (const int32_t i : {0, 1, 2, 0, 2, 3}) data->indices.push_back(base + i);
        }
    }
    mesh.texture = draw.sprite->texture();
    mesh.mesh = std::move(data);
    return mesh;
}

}  // namespace platform
