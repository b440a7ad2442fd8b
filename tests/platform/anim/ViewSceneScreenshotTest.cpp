// A headless screenshot of a scene of every animated kind: an animated sprite, a skeleton
// placeholder and a particle burst caught mid-flight.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"

namespace platform::testing {
namespace {

// The camera's orthographic size of 1.2 is half the view's height, so 2.4 units are visible from
// top to bottom. The objects stand apart from each other so that single pixels can be tested for
// each. The burst emits 24 particles at time 0 and none afterwards, and its fixed seed makes their
// spread repeatable.
constexpr const char* kScene = R"({"name": "scene", "children": [
  {"name": "cam", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fields": {"main": true, "orthographicSize": 1.2, "backgroundColor": [0.1, 0.1, 0.15, 1]}}]},
  {"name": "coin", "transform": {"position": [-1.0, 0.3, 0], "scale": [1.5, 1.5, 1]},
   "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "fields": {"controller": {
     "states": [{"name": "spin", "frames": ["coin_0", "coin_1", "coin_2", "coin_3"], "length": 0.4, "loop": true,
                 "scaleKeys": [[0, 1], [0.2, 1.2], [0.4, 1]]}]}}}]},
  {"name": "mascot", "transform": {"position": [0.1, -0.5, 0], "scale": [1.6, 1.6, 1]},
   "components": [{"type": "SkeletonAnimation", "fields": {"animation": "idle", "loop": true, "skeleton": {
     "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.35}, {"name": "head", "parent": "body", "y": 0.35},
               {"name": "arm", "parent": "body", "x": 0.3}],
     "animations": [{"name": "idle", "duration": 0.6, "bones": {"arm": {"rotate": [[0, 0], [0.3, 40], [0.6, 0]]}}}]}}}]},
  {"name": "burst", "transform": {"position": [1.1, 0.3, 0]},
   "components": [{"type": "ParticleSystem", "fields": {"duration": 1, "startLifetime": 1, "startSpeed": 1.2, "startSize": 0.12,
     "gravityModifier": 0.2, "startColor": [1, 0.8, 0.2, 1], "seed": 3, "sprite": "spark",
     "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 24}]}, "shape": {"radius": 0.05}}}]}]})";

TEST_F(AnimFixture, ScreenshotShowsTheAnimatedSpriteTheSkeletonAndABurstMidFlight) {
    Build(kScene);
    Frames(18);  // 0.3 s: the burst has spread out but not faded
    const auto& commands = render->renderer().lastFrame().commands;
    std::vector<std::string> names;
    for (const auto& c : commands) names.emplace_back(c.name);
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("idle")));  // no label without the debug setting
    // One draw command per particle: with a lifetime of 1 s, all 24 are still alive after 0.3 s.
    EXPECT_EQ(std::count(names.begin(), names.end(), "spark"), 24);
    // Only the prefix is checked, so the test does not depend on which of the four frames is
    // showing at this moment.
    EXPECT_THAT(names, ::testing::Contains(::testing::StartsWith("coin_")));

    TempDir dir;
    const auto file = dir.path() / "view-scene.png";
    render->renderer().saveScreenshot(file.string());
    // When the variable is set, the picture is also copied to that path, replacing a file already
    // there; the checks below read the original either way.
    if (const char* keep = std::getenv("M3_SCREENSHOT_OUT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    const auto image = Texture::loadFile(file.string());
    ASSERT_EQ(image->width(), 320);
    // The burst's particles sit about 0.36 units out from the emitter, none at its centre any more.
    auto lit = [&](float wx, float wy) {
        // 240 pixels over 2.4 units give 100 pixels per unit. The view reaches from -1.6 to 1.6
        // across, and image rows count downwards, so the emitter at (1.1, 0.3) is pixel (270, 90).
        // The background's channels add up to 0.35, well below the 0.6 that counts as lit.
        const float ppu = 240.0f / 2.4f;
        const Color c = image->pixel(static_cast<int32_t>((wx + 1.6f) * ppu), static_cast<int32_t>((1.2f - wy) * ppu));
        return c.r + c.g + c.b > 0.6f;
    };
    EXPECT_FALSE(lit(1.1f, 0.3f));
    int ring = 0;
    // Samples the circle every 10 degrees (0.1745 radians), slightly inside the 0.36 units that a
    // speed of 1.2 covers in 0.3 s. The particles leave gaps between them, so more than 8 hits of
    // 36 are enough.
    for (int a = 0; a < 36; ++a) ring += lit(1.1f + 0.33f * std::cos(a * 0.1745f), 0.3f + 0.33f * std::sin(a * 0.1745f)) ? 1 : 0;
    EXPECT_GT(ring, 8);
    EXPECT_TRUE(lit(-1.0f, 0.3f));  // the coin
    EXPECT_TRUE(lit(0.1f, -0.5f));  // the skeleton's root bone
}

}  // namespace
}  // namespace platform::testing
