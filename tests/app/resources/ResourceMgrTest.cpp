/*
 * Checks the resource cache and the loaders in front of it: templates, fonts, sprites and bundles,
 * both at once and over several frames. Tests pack bundles first, load through resources_ or
 * bundles_, and then look at the cache, the loaded bundles and the log. Sprites take a separate
 * route through the SpriteMgr singleton, whose atlas map must be read before a sprite can be found
 * by name.
 */
#include "ResourceTestSupport.h"

#include <gmock/gmock.h>

namespace resources_test {
namespace {

using ::testing::ElementsAre;

class ResourceMgrTest : public ResourceFixture {};

TEST_F(ResourceMgrTest, CacheKeysIgnoreCaseButNotExtensions) {
    const auto hero = std::make_shared<ObjectTemplate>("Hero", nlohmann::json::object());
    resources_->Add("Hero.prefab", hero, false);
    EXPECT_EQ(resources_->Get("HERO.PREFAB"), hero);
    // The entry was added as "Hero.prefab", and the extension is part of its key.
    EXPECT_EQ(resources_->Get("Hero"), nullptr);

    resources_->Add("text", std::make_shared<TextAsset>("text", BytesOf("t")), false);
    resources_->Add("nothing", nullptr, false);
    // Only the template counts: the text asset and the null were passed to Add but not stored.
    EXPECT_EQ(resources_->CacheSize(), 1u);
}

TEST_F(ResourceMgrTest, ClearCacheKeepsFlaggedEntriesAndUnloadsReleasedTemplateBundles) {
    PackBundles({{"hero.bundle", {}, {TemplateEntry("Hero")}}, {"font.bundle", {}, {{"Sans", AssetKind::Font, BytesOf("ttf"), {}}}}});
    ASSERT_NE(resources_->LoadTemplate("hero", "Hero", false), nullptr);
    // The last argument flags the font to be kept, unlike the template above, which passes false.
    ASSERT_TRUE(bundles_->LoadAssets(AssetKind::Font, "font", true));
    // Confirms that the bundle is loaded now, so its absence after the clear means it was
    // unloaded.
    ASSERT_NE(bundles_->GetLoadedAssetBundle("hero.bundle"), nullptr);

    resources_->ClearCache(false);
    EXPECT_EQ(resources_->Get("hero"), nullptr);
    EXPECT_EQ(bundles_->GetLoadedAssetBundle("hero.bundle"), nullptr);
    EXPECT_NE(resources_->Get("sans"), nullptr);

    // Passing true drops the flagged entries too.
    resources_->ClearCache(true);
    EXPECT_EQ(resources_->CacheSize(), 0u);
}

TEST_F(ResourceMgrTest, TemplatesBuildSceneObjects) {
    const std::string hero = R"({"name":"Hero","children":[{"name":"Sword"}]})";
    PackBundles({{"hero.bundle", {}, {{"Hero", AssetKind::Template, BytesOf(hero), {}}}}});
    const auto loaded = resources_->LoadTemplate("hero", "Hero", false);
    ASSERT_NE(loaded, nullptr);
    platform::GameObject* object = loaded->Instantiate();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Hero");
    EXPECT_NE(object->FindChild("Sword"), nullptr);
    EXPECT_EQ(resources_->LoadTemplate("hero", "Hero", false), loaded);  // from the cache
}

TEST_F(ResourceMgrTest, ObjectDestroyedWithItsBundleIsDroppedOnGet) {
    PackBundles({{"hero.bundle", {}, {TemplateEntry("Hero")}}});
    const std::size_t before = resources_->CacheSize();
    ASSERT_NE(resources_->LoadTemplate("hero", "Hero", false), nullptr);
    // Passing true also destroys the assets loaded from the bundle, while the cache still has its
    // entry for the template.
    bundles_->UnloadAssetBundle("hero", true);
    // This call notices the dead object, logs it and removes the entry, so it must run before the
    // size is compared.
    EXPECT_EQ(resources_->Get("Hero"), nullptr);
    EXPECT_TRUE(Logged("[E] [res] cached asset: [hero] is null! it has been unloaded before!"));
    EXPECT_EQ(resources_->CacheSize(), before);
}

TEST_F(ResourceMgrTest, SpritesAreFoundThroughTheirAtlas) {
    PackBundles({{"pieces.bundle", {}, {AtlasEntry("pieces", {"Red", "Blue"})}}});
    const std::size_t before = resources_->CacheSize();
    // The map gives the atlas name, the number of sprites, then their names separated by
    // semicolons.
    SpriteMgr::Instance().ReadAtlasSpritesMap("atlas:pieces\n2\nred;blue\n");
    const auto blue = resources_->GetSprite("blue");
    ASSERT_NE(blue, nullptr);
    // Blue is the second sprite and each is 2 wide, so its rectangle starts at 1 * 2 = 2.
    EXPECT_EQ(blue->sprite()->textureRect(), (platform::Rect{2, 0, 2, 2}));
    EXPECT_TRUE(SpriteMgr::Instance().HasAtlasSpriteLoaded("pieces"));
    EXPECT_EQ(resources_->CacheSize(), before);  // sprites live in the sprite cache
    EXPECT_EQ(resources_->LoadSprite("pieces", "red")->name(), "red");
    EXPECT_EQ(resources_->GetSpriteAtlasName("red"), "pieces");

    // Empties the log, so the exact list below holds only what the failed lookup writes.
    TakeLogs();
    EXPECT_EQ(resources_->GetSprite("green"), nullptr);
    // The atlas error is expected twice, followed by one warning; a change in the number of
    // lookups would fail here.
    EXPECT_THAT(TakeLogs(), ElementsAre("[E] [sprite] Can not found the atlas of sprite: green",
                                        "[E] [sprite] Can not found the atlas of sprite: green",
                                        "[W] [res] missing sprite : green"));
}

TEST_F(ResourceMgrTest, AsyncSpritesAndBundles) {
    PackBundles({{"icons.bundle", {}, {AtlasEntry("icons", {"star", "moon"})}}});
    SpriteMgr::Instance().ReadAtlasSpritesMap("atlas:icons\n2\nstar;moon\n");
    std::vector<std::string> done;
    const auto request = resources_->AsyncLoadSprites("icons", "icons", false, nullptr,
                                                      [&](const auto& asset) { done.push_back(asset->name()); });
    Frames(6);
    // The callback runs once, with the first sprite, although the request loads both; moon is
    // reached through the sprite cache.
    EXPECT_THAT(done, ElementsAre("star"));
    EXPECT_NE(SpriteMgr::Instance().GetCachedSprite("moon"), nullptr);
    // The atlas is cached now: the next request completes at once with its first sprite.
    EXPECT_TRUE(resources_->AsyncLoadSprites("icons", "icons", false, nullptr, nullptr)->asset == request->asset);

    const auto bundle = resources_->AsyncLoadAssetBundle("icons", nullptr, nullptr);
    Frames(4);
    ASSERT_TRUE(bundle->isDone);
    EXPECT_EQ(bundle->asset->kind(), AssetKind::Bundle);
    // No script bundle was packed, so the loader reports a missing script as nullopt.
    EXPECT_EQ(resources_->LoadLuaScript("main"), std::nullopt);
}

TEST_F(ResourceMgrTest, BundleListsLoadAsynchronously) {
    PackBundles({{"luascript.bundle", {}, {TextEntry("lua/main.lua.bytes", "x")}}});
    bool completed = false;
    // The callback writes to a local by reference, so it must run before the test returns. It is
    // not called from inside this call, even if the bundle is small.
    fileSystem_.AddBundleResListAsync("luascript.bundle", [&] { completed = true; });
    EXPECT_FALSE(completed);
    Frames(4);
    EXPECT_TRUE(completed);
    EXPECT_EQ(fileSystem_.GetAssetBundleNameFromBundleList("main.lua.bytes"), "luascript.bundle");

    completed = false;
    // A bundle that does not exist still completes, so a caller waiting on the callback is not
    // left hanging.
    fileSystem_.AddBundleResListAsync("absent.bundle", [&] { completed = true; });
    Frames(4);
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace resources_test
