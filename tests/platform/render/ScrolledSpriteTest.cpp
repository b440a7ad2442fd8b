#include "platform/render/ScrolledSprite.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// One quad of the mesh as the world span it covers along x and the texture span it shows there
// (texture coordinates at its left and right edges).
struct Span {
    float left, right, uvAtLeft, uvAtRight;
};

std::vector<Span> SpansAlongX(const MeshDraw& draw) {
    std::vector<Span> spans;
    const auto& v = draw.mesh->vertices;
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        // Corners: top-left, top-right, bottom-right, bottom-left of the sprite's own area.
        spans.push_back({v[q].position.x, v[q + 1].position.x, v[q].uv.x, v[q + 1].uv.x});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    return spans;
}

// A 4 x 2 unit sprite (one texture pixel a unit) centred on the origin.
SpriteDraw Strip() {
    SpriteDraw draw;
    draw.sprite = testing::solidSprite("strip", 4, 2, Color{}, 1.0f);
    return draw;
}

TEST(ScrolledSpriteTest, ThePictureMovesByTheOffsetAndWrapsRoundAtTheCut) {
    struct Case {
        float offset;
        bool flipX;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        {0.25f, false, {{-2.0f, 1.0f, 0.25f, 1.0f}, {1.0f, 2.0f, 0.0f, 0.25f}}},
        {1.25f, false, {{-2.0f, 1.0f, 0.25f, 1.0f}, {1.0f, 2.0f, 0.0f, 0.25f}}},  // whole turns drop out
        {-0.75f, false, {{-2.0f, 1.0f, 0.25f, 1.0f}, {1.0f, 2.0f, 0.0f, 0.25f}}},
        {0.25f, true, {{-2.0f, -1.0f, 0.25f, 0.0f}, {-1.0f, 2.0f, 1.0f, 0.25f}}},  // mirrored
        {0.0f, false, {{-2.0f, 2.0f, 0.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        SpriteDraw draw = Strip();
        draw.flipX = c.flipX;
        const MeshDraw mesh = ScrolledSprite(draw, {c.offset, 0.0f});
        ASSERT_EQ(mesh.texture, draw.sprite->texture());
        const auto spans = SpansAlongX(mesh);
        ASSERT_EQ(spans.size(), c.spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].left, c.spans[i].left, 1e-5f);
            EXPECT_NEAR(spans[i].right, c.spans[i].right, 1e-5f);
            EXPECT_NEAR(spans[i].uvAtLeft, c.spans[i].uvAtLeft, 1e-5f);
            EXPECT_NEAR(spans[i].uvAtRight, c.spans[i].uvAtRight, 1e-5f);
        }
    }
}

TEST(ScrolledSpriteTest, BothAxesCutIntoFourQuadsTurnedWithTheSprite) {
    SpriteDraw draw = Strip();
    draw.rotation = 90.0f;
    const MeshDraw mesh = ScrolledSprite(draw, {0.5f, 0.5f});
    ASSERT_EQ(mesh.mesh->vertices.size(), 16u);
    // Turned a quarter about the centre, the 4 x 2 area stands 2 wide and 4 high.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const MeshVertex& v : mesh.mesh->vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    EXPECT_NEAR(left, -1.0f, 1e-5f);
    EXPECT_NEAR(right, 1.0f, 1e-5f);
    EXPECT_NEAR(bottom, -2.0f, 1e-5f);
    EXPECT_NEAR(top, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace platform
