#include "ResourceTestSupport.h"

#include "engine/foundation/MatchConfig.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Template.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"

#include <sstream>
#include <thread>

namespace resources_test {
namespace {

// The build's resource folder, mounted the way start-up mounts it.
class BuiltResourcesTest : public ::testing::Test {
protected:
    BuiltResourcesTest() {
        const std::string res = M3_BUILT_RES_DIR;
        SpriteMgr::FreeInstance();
        fileSystem_.Init();
        fileSystem_.SetupPath(FileSystem::LocPath::Loc_StreamingAssets, res);
        fileSystem_.AddPath(res + "/bundles", std::string(AppConst::AssetBundleExtName));
        auto* root = platform::GameObject::Create("GameApp");
        bundles_ = root->AddComponent<AssetBundleManager>();
        resources_ = root->AddComponent<ResourceMgr>();
        resources_->Connect(sharedFileSystem_);
        bundles_->Initialize(std::string(AppConst::ResBundlesDirName));
        fileSystem_.AddBundleResList(std::string(AppConst::LuaScriptAssetBundleName));
        fileSystem_.AddBundleResList(std::string(AppConst::DataResAssetBundleName));
    }
    ~BuiltResourcesTest() override { SpriteMgr::FreeInstance(); }

    platform::Engine engine_;
    std::shared_ptr<FileSystem> sharedFileSystem_ = std::make_shared<FileSystem>();
    FileSystem& fileSystem_ = *sharedFileSystem_;
    AssetBundleManager* bundles_ = nullptr;
    ResourceMgr* resources_ = nullptr;
};

TEST_F(BuiltResourcesTest, TuningFileIsSignedAndLoadsIntoTheSettings) {
    const std::string name = "json/MatchThreeConfig.yaml.bytes";
    const auto raw = FileSystem::ReadFileBytes(std::string(M3_BUILT_RES_DIR) + "/" + name);
    ASSERT_TRUE(raw.has_value());
    const auto source = FileSystem::ReadFile(std::string(M3_SOURCE_DIR) + "/res/json/MatchThreeConfig.yaml");
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(platform::asText(*raw).find(source->substr(0, 40)), std::string::npos);  // not readable as it stands
    EXPECT_EQ(resources_->LoadBytes(name, false), raw);                 // the bundled copy is the same file

    const auto text = resources_->LoadText(name, true);
    ASSERT_EQ(text, source);
    // Settings are per thread: read them on a fresh one.
    int32_t read = 0;
    std::thread([&] {
        std::istringstream in(*text);
        MatchConfig::Cof_SetConfigData(in);
        read = MatchConfig::settingsReadByLastLoad();
    }).join();
    EXPECT_GT(read, 0);
}

TEST_F(BuiltResourcesTest, PlaceholderTemplatesAndSpritesComeOutOfTheBundles) {
    platform::RegisterAnimComponentTypes();
    platform::RenderSystem::Install(engine_, std::make_unique<platform::HeadlessRenderBackend>(64, 64));
    // A pool template the battle has no authored file for: the generated placeholder.
    auto effect = platform::Template::Load(engine_, "eff_element_smoke");
    ASSERT_NE(effect, nullptr);
    platform::GameObject* object = effect->Instantiate(engine_);
    ASSERT_NE(object->GetComponent<platform::ParticleSystem>(), nullptr);
    EXPECT_GE(object->GetComponent<platform::ParticleSystem>()->EffectLength(), 0.5f);
    EXPECT_EQ(platform::Template::Load(engine_, "no_such_effect"), nullptr);
    // A listed sprite is in the placeholder atlas.
    SpriteMgr::Instance().LoadAtlasSpritesMap("sprites_map.txt");
    EXPECT_NE(resources_->GetSprite("board_new_tile_16"), nullptr);
}

TEST_F(BuiltResourcesTest, SpriteListLoads) {
    EXPECT_NO_THROW(SpriteMgr::Instance().LoadAtlasSpritesMap("sprites_map.txt"));
}

}  // namespace
}  // namespace resources_test
