/*
 * Checks the reading of atlas sprite lists and the sprite cache that is built on them. A record
 * has three lines: the atlas name after a colon, a line that is skipped, and sprite names
 * separated by semicolons. The list must be read before sprites are cached, since it tells which
 * atlas a sprite name belongs to; a name it lacks is refused with a log line.
 */
#include "ResourceTestSupport.h"

#include <gmock/gmock.h>

namespace resources_test {
namespace {

using ::testing::ElementsAre;

class SpriteMgrTest : public ResourceFixture {
protected:
    SpriteMgr& sprites() { return SpriteMgr::Instance(); }
    std::shared_ptr<SpriteAsset> Sprite(const std::string& name) {
        // One texture and one atlas object serve every sprite made here. The cache files a sprite
        // under the atlas the list gives for its name, not under this object's name "atlas".
        static const auto texture = std::make_shared<platform::Texture>("t", 4, 4);
        static const auto atlas = std::make_shared<platform::SpriteAtlas>("atlas", texture);
        return std::make_shared<SpriteAsset>(std::make_shared<platform::Sprite>(name, texture, platform::Rect{0, 0, 1, 1}), atlas);
    }
};

TEST_F(SpriteMgrTest, ReadsRecordsOfThreeLines) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> atlases;
    };
    // In the first case "Atlas: ui :x" yields "ui": the text between the two colons, without its
    // spaces.
    const Case cases[] = {
        {"Atlas: ui :x\nignored\na;b\r\nAtlas:town\r\n\r\nc;\n", true, {"ui", "town"}},
        {"a:one\n\nx\n", true, {"one"}},
        {"a:one\n\nx\n\n", true, {"one"}},          // a trailing blank line is tolerated
        {"a:one\n\nx\n\n\r\n", true, {"one"}},
        {"a:one\n\nx\n\na:two\n\ny\n", false, {"one"}},  // a blank line between records is not
        {"a:one\n\nx\na:one\n\ny\n", false, {"one"}},    // the same atlas twice
        {"a:one\n\nx\nnocolon\n\ny\n", false, {"one"}},
        {"a:one\n\nx\na:two\n", false, {"one"}},          // cut inside a record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = true;
        try {
            // The same instance reads all cases. Several define "one" again and are accepted, so a
            // repeated atlas is an error only within one text.
            sprites().ReadAtlasSpritesMap(c.text);
        } catch (const SpriteListError&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
        for (const auto& atlas : c.atlases) EXPECT_TRUE(sprites().IsAtlasSprite(atlas)) << atlas;
    }
}

TEST_F(SpriteMgrTest, NamesAreTakenAsTheyStandAndTheFirstAtlasWins) {
    sprites().ReadAtlasSpritesMap("a:first\n\nshared;x;\na:second\n\nshared;Y\n");
    EXPECT_EQ(sprites().GetSpriteAtlasName("shared"), "first");
    EXPECT_EQ(sprites().GetSpriteAtlasName(""), "first");  // after the final ';'
    // Case counts: the list holds "Y", so "y" is unknown.
    EXPECT_EQ(sprites().GetSpriteAtlasName("y"), std::nullopt);
    EXPECT_THROW(sprites().LoadAtlasSpritesMap("missing_map.txt"), SpriteListError);
}

TEST_F(SpriteMgrTest, CachesPerAtlas) {
    sprites().ReadAtlasSpritesMap("a:kept\n\nk1;k2\na:loose\n\nl1;l2\n");
    // The last argument marks the sprite to be kept: ClearSprites(false) further down leaves
    // "kept" loaded and empties "loose", whose sprites were cached with false.
    sprites().CacheSprite("k1", Sprite("k1"), true);
    sprites().CacheSprite("k2", Sprite("k2"), false);
    sprites().CacheSprite("l1", Sprite("l1"), false);
    sprites().CacheSprite("l2", Sprite("l2"), false);
    EXPECT_EQ(sprites().GetFirstAtlasSprite("kept")->name(), "k1");

    sprites().CacheSprite("k1", Sprite("k1"), false);
    sprites().CacheSprite("zz", Sprite("zz"), false);
    sprites().CacheSprite("l1", nullptr, false);
    EXPECT_THAT(TakeLogs(), ElementsAre("[E] [sprite] Same cache sprite name found: k1",
                                        "[E] [sprite] Can not cache sprite: zz for reason: atlas not found",
                                        "[E] [sprite] Can not cache sprite: l1 for reason: sprite is null"));

    // Naming one sprite drops its whole atlas from the cache, so "l1" goes together with "l2".
    sprites().RemoveCachedSprites("l2");
    EXPECT_EQ(sprites().GetCachedSprite("l1"), nullptr);
    EXPECT_FALSE(sprites().HasAtlasSpriteLoaded("loose"));

    // Fills "loose" again, so that the next clear has something to remove.
    sprites().CacheSprite("l1", Sprite("l1"), false);
    sprites().ClearSprites(false);
    EXPECT_TRUE(sprites().HasAtlasSpriteLoaded("kept"));
    EXPECT_FALSE(sprites().HasAtlasSpriteLoaded("loose"));
    sprites().ClearSprites(true);
    EXPECT_FALSE(sprites().HasAtlasSpriteLoaded("kept"));
}

}  // namespace
}  // namespace resources_test
