// The audio manager and the key-value store as scripts reach them, and the build's own sounds.

#include <gtest/gtest.h>

#include "app/lua/LuaHostTestSupport.h"
#include "app/lua/bindings/AppBindings.h"
#include "app/storage/DesktopMMKVWrapper.h"
#include "app/storage/MMKV.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFormat.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/lua/LuaState.h"

namespace {

using Call = platform::NullAudioBackend::Call;

// Takes the names from the recorded Play calls, oldest first, so the result shows order as well as
// number.
std::vector<std::string> PlayedClips(const platform::NullAudioBackend& mixer) {
    std::vector<std::string> clips;
    for (const auto& call : mixer.callsOf(Call::Play)) clips.push_back(call.clip);
    return clips;
}

class AudioScriptTest : public luahost_test::LuaHostFixture {
protected:
    // The bundle, 500 samples at 1000 per second and so 0.5 s long, has to be on disk before
    // Initialize reads the folder. MMKV keeps static state, so it is reset before the factory is
    // set and again in the destructor, as the factory captures this fixture.
    AudioScriptTest() {
        auto backend = std::make_unique<platform::NullAudioBackend>();
        mixer_ = backend.get();
        platform::AudioSystem::Install(engine_, std::move(backend));
        const AssetBundleFormat::Entry beep{"beep", AssetKind::AudioClip,
                                            platform::WavFormat::Write(std::vector<int16_t>(500, 0), 1000), nlohmann::json::object()};
        m3sign::ResourceBuilder::WriteBundles(PackageDir() / "bundles", {{"sounds.bundle", {}, {beep}}});
        GameApp::App().AssetBundleMgr()->Initialize("bundles");
        RegisterAppBindings(lua_);
        MMKV::Reset();
        MMKV::SetWraperFactory([this] { return std::make_shared<DesktopMMKVWrapper>(PersistentDir()); });
    }
    ~AudioScriptTest() override { MMKV::Reset(); }

    // Not owned; the audio system holds the back end.
    platform::NullAudioBackend* mixer_ = nullptr;
    platform::LuaState lua_;
};

TEST_F(AudioScriptTest, ScriptsPlayByNameAndByIdThroughTheAppRoot) {
    lua_.run(R"(
        local audio = GameApp.App.AudioMgr
        audio.SoundVolume = 0.5
        audio:PlaySFX("beep")
        local clip = audio:LoadClip(4, "beep", true, false)
        assert(clip.name == "beep", "the loaded clip itself")
        assert(audio:LoadClip(5, "no such clip", true, false) == nil)
        audio:PlaySFX(4, 0, 0.25, true)
        audio:PlaySFXSequence({"beep", "beep"}, false)
        audio:StopSFX(4)
        pool = audio.PoolCount
    )");
    // The script gives three plays without a frame being stepped: one by name at the manager's
    // 0.5, one by id at its own 0.25 with looping, and the first clip of the sequence. The stop by
    // id accounts for the single Stop call.
    const auto plays = mixer_->callsOf(Call::Play);
    ASSERT_EQ(PlayedClips(*mixer_), (std::vector<std::string>{"beep", "beep", "beep"}));  // the sequence's second waits
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(mixer_->callsOf(Call::Stop).size(), 1u);
    // Four players are taken, two of them by the sequence, so the pool of five need not grow.
    EXPECT_EQ(lua_.getGlobal<int32_t>("pool"), 5);
}

// Every clip of a sequence takes a player of its own, so a script's list is capped.
TEST_F(AudioScriptTest, AScriptsSequenceTakesAtMostSixtyFourPlayers) {
    // With 500 names the pool grows from five players to 64 and no further, as the sequence
    // reserves its players at once rather than when each clip is due.
    lua_.run(R"(
        local names = {}
        for i = 1, 500 do names[i] = "beep" end
        GameApp.App.AudioMgr:PlaySFXSequence(names, false)
        pool = GameApp.App.AudioMgr.PoolCount
    )");
    EXPECT_EQ(lua_.getGlobal<int32_t>("pool"), 64);
}

// The integer default applies when there is no usable key or store: a nil key and a closed store
// both give 5. An absent key in an open store gives 0 instead, while GetString does return its
// default for one.
TEST_F(AudioScriptTest, ScriptsUseTheKeyValueStoreWithItsDefaults) {
    lua_.run(R"(
        closedBefore = MMKV.IsClosed
        MMKV.Init()
        MMKV.SetInt("coins", 12)
        MMKV.SetString("name", "ann")
        coins = MMKV.GetInt("coins", 5)
        absent = MMKV.GetInt("absent", 5)
        nilKey = MMKV.GetInt(nil, 5)
        name = MMKV.GetString("name")
        missing = MMKV.GetString("missing", "x")
        id = MMKV.MMKVImpl.MMKVmmapID
        MMKV.Close()
        afterClose = MMKV.GetInt("coins", 5)
    )");
    EXPECT_TRUE(lua_.getGlobal<bool>("closedBefore"));
    EXPECT_EQ(lua_.getGlobal<int32_t>("coins"), 12);
    EXPECT_EQ(lua_.getGlobal<int32_t>("absent"), 0);
    EXPECT_EQ(lua_.getGlobal<int32_t>("nilKey"), 5);
    EXPECT_EQ(lua_.getGlobal<std::string>("name"), "ann");
    EXPECT_EQ(lua_.getGlobal<std::string>("missing"), "x");
    EXPECT_EQ(lua_.getGlobal<std::string>("id"), "com.zarn");
    EXPECT_EQ(lua_.getGlobal<int32_t>("afterClose"), 5);
}

}  // namespace
