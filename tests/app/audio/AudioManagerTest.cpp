/*
 * Drives the audio manager through real frames and checks what reaches a recording back end, which
 * stands in for sound output. The fixture packs four silent clips of known length into a bundle,
 * so that start times, ends and loops can be worked out in seconds. A test first seeds preferences
 * or places a manager if it needs to, then calls Manager() to wire in resources and run the first
 * frame, then steps time and reads the recorded calls. The players' own state and the captured log
 * are checked beside them.
 */
#include "app/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/resources/ResourceTestSupport.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFormat.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

namespace {

using Call = platform::NullAudioBackend::Call;
// Seconds divides by this, so its timing holds as long as Frames steps by the same amount. It
// takes 1e-3 off the quotient before rounding up: 0.2 s is 12 frames, even if the float division
// lands slightly above 12.
constexpr float kFrame = 1.0f / 60.0f;

// A silent clip of the given length at 1000 samples per second.
AssetBundleFormat::Entry Clip(const std::string& name, float seconds) {
    // Rounded, not truncated, so a float product just under a whole number loses no sample. At
    // 1000 samples per second 0.5 s gives 500 zeros.
    const std::vector<int16_t> samples(static_cast<std::size_t>(std::lround(seconds * 1000.0f)), 0);
    return {name, AssetKind::AudioClip, platform::WavFormat::Write(samples, 1000), nlohmann::json::object()};
}

// The audio manager over a "sounds" bundle, a recording back end and a preference store of its own.
class AudioManagerTest : public resources_test::ResourceFixture {
protected:
    AudioManagerTest() {
        PackBundles({{"sounds.bundle",
                      {},
                      {Clip("click", 0.5f), Clip("beep", 1.0f), Clip("chime", 2.0f), Clip("music", 4.0f)}}});
        auto backend = std::make_unique<platform::NullAudioBackend>();
        // Taken before the move below empties the unique_ptr.
        mixer_ = backend.get();
        platform::AudioSystem::Install(engine_, std::move(backend));
        prefs_ = std::make_shared<platform::SqlitePreferenceStore>(root_ / "prefs.sqlite");
        PlayerPrefs::Install(engine_, prefs_);
    }

    // The manager with its players, after its start.
    AudioManager& Manager(const std::vector<SfxInterval>& intervals = {}) {
        // Resources and the interval table are set before the frame is stepped, because the
        // manager starts in that frame. The table is replaced even by the empty default, so a test
        // with a placed manager has to pass that manager's own table back in.
        AudioManager* manager = AudioManager::Instance();
        manager->UseResources(resources_, bundles_);
        manager->SfxIntervalConfig = intervals;
        Frames(1);
        return *manager;
    }

    // Clip names in the order they were started, music included, since the last mixer_->clear().
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& call : mixer_->callsOf(Call::Play)) clips.push_back(call.clip);
        return clips;
    }

    // Steps whole frames until at least `seconds` have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f))); }

    // Not owned: the back end belongs to the audio system installed in engine_.
    platform::NullAudioBackend* mixer_ = nullptr;
    std::shared_ptr<platform::SqlitePreferenceStore> prefs_;
};

TEST_F(AudioManagerTest, StartCreatesTheNamedPlayersAndReadsStoredSettings) {
    // Stored before Manager() runs, since the settings are read at the manager's start.
    prefs_->SetInt(AudioManager::MusicOnPrefs, 0);
    prefs_->SetFloat(AudioManager::SoundVolumePrefs, 0.25f);
    AudioManager& audio = Manager();
    ASSERT_NE(audio.BackgroundMusicPlayer(), nullptr);
    EXPECT_EQ(audio.BackgroundMusicPlayer()->gameObject()->name(), "bgm_player");
    const auto pool = audio.PlayerPool();
    ASSERT_EQ(pool.size(), 5u);
    EXPECT_EQ(pool[4]->gameObject()->name(), "sfx_player_4");
    EXPECT_FALSE(audio.IsMusicOn());
    EXPECT_TRUE(audio.BackgroundMusicPlayer()->Mute());
    EXPECT_TRUE(audio.IsSoundOn());  // absent key: the default
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(pool[0]->Volume(), 0.25f);
}

// A manager placed in a scene brings its settings; out-of-range ones are capped.
TEST_F(AudioManagerTest, SceneInstanceBringsItsPoolSizeAndIntervalTable) {
    // Created before the first Instance() call of the test, which must then return this one.
    auto* placed = platform::GameObject::Create("SceneAudio")->AddComponent<AudioManager>();
    // Four entries go in and two must remain. That the 1 s of "click" is among them shows in the
    // replay check below.
    placed->ReadFields(nlohmann::json::parse(R"({"PoolCount": 2, "SfxIntervalConfig": [
        {"name": "click", "interval": 1.0}, {"interval": 3}, "junk", {"name": "beep"}]})"));
    ASSERT_EQ(AudioManager::Instance(), placed);
    AudioManager& audio = Manager(placed->SfxIntervalConfig);
    EXPECT_EQ(audio.PlayerPool().size(), 2u);
    ASSERT_EQ(audio.SfxIntervalConfig.size(), 2u);
    audio.LoadClip(1, "click", true, false);
    audio.PlaySFX(1, 0.0f, -1.0f, false);
    // 0.4 s is past the common 0.2 s interval but short of the 1 s from the table, so a dropped
    // second start proves that the table's value is in force.
    Seconds(0.4f);
    audio.PlaySFX(1, 0.0f, -1.0f, false);  // "click" keeps 1 s between starts
    EXPECT_EQ(PlayedClips().size(), 1u);

    // Stands alone without a game object, so the cap on 100000 is checked without creating any
    // players.
    AudioManager capped;
    capped.ReadFields(nlohmann::json::parse(R"({"PoolCount": 100000})"));
    EXPECT_EQ(capped.PoolCount, AudioManager::MaxPoolCount);
}

// The replay interval: a second start of an id within its clip's interval is dropped; after it,
// the id plays again, overlapping, on another player.
TEST_F(AudioManagerTest, ReplayIntervalDropsEarlyRepeatsOfAnId) {
    struct Case {
        const char* name;
        std::vector<SfxInterval> config;
        float wait;
        int plays;
    };
    // The bound is inclusive: a wait of exactly 0.2 s, 12 frames, already allows the second start.
    // In the last row 0.3 s would pass the common interval, so the drop must come from the clip's
    // own 0.5 s.
    const std::vector<Case> cases = {
        {"same frame", {}, 0.0f, 1},
        {"within the common 0.2 s", {}, 0.15f, 1},
        {"after the common 0.2 s", {}, 0.2f, 2},
        {"within the clip's own 0.5 s", {{"click", 0.5f}}, 0.3f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a manager that remembers no earlier starts. The frame after it lets the
        // destruction take effect before Manager() asks for the instance again.
        if (AudioManager* old = AudioManager::Instance()) platform::Object::Destroy(old->gameObject());
        Frames(1);
        AudioManager& audio = Manager(c.config);
        audio.LoadClip(7, "click", true, false);
        mixer_->clear();
        audio.PlaySFX(7, 0.0f, -1.0f, false);
        Seconds(c.wait);
        audio.PlaySFX(7, 0.0f, -1.0f, false);
        EXPECT_EQ(PlayedClips().size(), static_cast<std::size_t>(c.plays));
        // "click" lasts 0.5 s, so after 0.2 s the first player is still sounding and the repeat
        // has to take the second one.
        if (c.plays == 2) {
            const auto pool = audio.PlayerPool();
            EXPECT_TRUE(pool[0]->IsPlaying());
            EXPECT_TRUE(pool[1]->IsPlaying());
            EXPECT_EQ(pool[1]->SoundId(), 7);
        }
    }
}

// The pool starts with five players. The paused "beep" holds player 0 and "chime" player 1, so
// three of the four "click" starts fill players 2 to 4 and the fourth adds player 5, making six.
// All four are started in one frame, which shows that plays by name are not held back by the
// replay interval.
TEST_F(AudioManagerTest, BusyPoolGrowsAndPausedPlayersCountAsBusy) {
    AudioManager& audio = Manager();
    audio.PlaySFX("beep", 0.0f, -1.0f, false);
    audio.PauseSFX("beep");
    EXPECT_TRUE(audio.PlayerPool()[0]->IsPlaying());
    audio.PlaySFX("chime", 0.0f, -1.0f, false);
    EXPECT_EQ(audio.PlayerPool()[1]->Clip()->name(), "chime");  // the paused one stays taken

    for (int i = 0; i < 4; ++i) audio.PlaySFX("click", 0.0f, -1.0f, false);
    const auto pool = audio.PlayerPool();
    ASSERT_EQ(pool.size(), 6u);
    EXPECT_EQ(pool[5]->gameObject()->name(), "sfx_player_5");
    EXPECT_EQ(audio.PoolCount, 6);
    // Players made for a play are heard at once, as the pooled ones are.
    const auto played = PlayedClips();
    EXPECT_EQ(std::count(played.begin(), played.end(), "click"), 4);

    // Once they are done, players are reused and the pool keeps its size.
    audio.StopAllSFX();
    // The stop has freed the paused player too, so the search finds player 0 first.
    audio.PlaySFX("click", 0.0f, -1.0f, false);
    EXPECT_EQ(audio.PlayerPool().size(), 6u);
    EXPECT_EQ(audio.PlayerPool()[0]->Clip()->name(), "click");
}

TEST_F(AudioManagerTest, MusicFadesInToItsVolumeOverThreeSeconds) {
    struct Case {
        float volume;
        float storedVolume;
        float target;
    };
    // A negative volume stands for the stored music volume, hence the target of 0.5 in the second
    // case. In the first, the volume passed in wins over the stored 1.0.
    for (const Case& c : {Case{0.3f, 1.0f, 0.3f}, Case{-1.0f, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.volume);
        if (AudioManager* old = AudioManager::Instance()) platform::Object::Destroy(old->gameObject());
        Frames(1);
        AudioManager& audio = Manager();
        audio.SetMusicVolume(c.storedVolume);
        audio.PlayBGM("music", 0.0f, c.volume, true);
        AudioPlayer* music = audio.BackgroundMusicPlayer();
        // The music clip may arrive some frames after PlayBGM; the limit of ten keeps a failed
        // load from hanging the test.
        for (int i = 0; i < 10 && !music->HasClip(); ++i) Frames(1);
        ASSERT_TRUE(music->HasClip());
        EXPECT_TRUE(music->Source()->clip()->streamed());  // music is never decoded whole
        EXPECT_LT(music->Volume(), 0.01f);  // rising from 0
        Seconds(1.5f);
        EXPECT_GT(music->Volume(), 0.0f);
        EXPECT_LT(music->Volume(), c.target);
        Seconds(1.5f);
        EXPECT_NEAR(music->Volume(), c.target, 1e-4f);
        EXPECT_TRUE(music->IsPlaying());  // loops past the clip's 4 s
        // Together with the 3 s of the fade this makes 5 s, beyond the clip's 4 s, so the player
        // can still be busy only by looping.
        Seconds(2.0f);
        EXPECT_TRUE(music->IsPlaying());
    }
}

TEST_F(AudioManagerTest, SequencePlaysEachClipAfterThePreviousOnesAndLoopsTheLast) {
    AudioManager& audio = Manager();
    mixer_->clear();
    // The empty and the unknown name are skipped and take up no time, so "chime" follows "beep"
    // directly. The checks fall at frames 57, 63, 177 and 183, around the starts due at frames 60
    // and 180. The loop flag reaches the last clip alone.
    audio.PlaySFXSequence({"beep", "", "missing", "chime", "click"}, true);
    // Checked half a frame's margin around each start: 1 s (after "beep") and 3 s (after "chime").
    Seconds(0.95f);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"beep"});
    Seconds(0.1f);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"beep", "chime"}));
    Seconds(1.9f);
    EXPECT_EQ(PlayedClips().size(), 2u);
    Seconds(0.1f);
    ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"beep", "chime", "click"}));
    EXPECT_TRUE(mixer_->callsOf(Call::Play).back().loop);
    EXPECT_FALSE(mixer_->callsOf(Call::Play).front().loop);
}

// The manager keeps and stores 1.5 as given, while a player limits its own volume to 1.0. The
// clamped value must not find its way back into the preferences.
TEST_F(AudioManagerTest, VolumesClampAtThePlayersAndAreStoredAsGiven) {
    AudioManager& audio = Manager();
    audio.SetSoundVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.PlayerPool()[0]->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 1.5f);
    audio.SetIsSoundOn(false);
    audio.SaveAllPreferences();
    EXPECT_FLOAT_EQ(prefs_->GetFloat(AudioManager::SoundVolumePrefs), 1.5f);
    EXPECT_EQ(prefs_->GetInt(AudioManager::SoundOnPrefs, -1), 0);
    EXPECT_EQ(prefs_->GetInt(AudioManager::MusicOnPrefs, -1), 1);

    // Effects start muted while the switch is off; ducking changes no stored value.
    audio.PlaySFX("beep", 0.0f, 0.8f, false);
    // The 0.8 asked for does not get through, because the muted player sends 0 to the back end.
    EXPECT_EQ(mixer_->callsOf(Call::Play).back().volume, 0.0f);
    // Only the player in use is lowered to 0.1; the idle second one stays at 1.0.
    audio.ChangeSoundVolumeTo(0.1f);
    EXPECT_FLOAT_EQ(audio.PlayerPool()[0]->Volume(), 0.1f);
    EXPECT_FLOAT_EQ(audio.PlayerPool()[1]->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 1.5f);

    audio.ClearAllPreferences();
    EXPECT_FALSE(prefs_->HasKey(AudioManager::SoundVolumePrefs));
    EXPECT_FALSE(prefs_->HasKey(AudioManager::MusicOnPrefs));
}

TEST_F(AudioManagerTest, StopByNameSparesTheMusicAndReleaseDropsTheClipEverywhere) {
    AudioManager& audio = Manager();
    // Music and effect share one clip on purpose, so that a stop by name could hit both.
    audio.PlayBGM("beep", 0.0f, 1.0f, true);
    Frames(5);
    ASSERT_TRUE(audio.BackgroundMusicPlayer()->IsPlaying());
    audio.LoadClip(3, "beep", true, false);
    audio.PlaySFX(3, 0.0f, -1.0f, false);
    audio.StopSFX("beep");
    EXPECT_FALSE(audio.PlayerPool()[0]->HasClip());
    EXPECT_TRUE(audio.BackgroundMusicPlayer()->IsPlaying());

    // A finished player keeps its clip until the clip is released.
    audio.PlaySFX(3, 0.0f, -1.0f, false);
    Seconds(1.1f);
    EXPECT_FALSE(audio.PlayerPool()[0]->IsPlaying());
    EXPECT_TRUE(audio.PlayerPool()[0]->HasClip());
    // Clears the clip from the player and from the playlist, and releases it in the back end once,
    // although several users shared it.
    audio.ReleaseClip("beep");
    EXPECT_FALSE(audio.PlayerPool()[0]->HasClip());
    EXPECT_EQ(audio.PlaylistClip(3), nullptr);
    EXPECT_EQ(mixer_->callsOf(Call::Release).size(), 1u);
}

TEST_F(AudioManagerTest, MissingIdsAndClipsWarnAndPlayNothing) {
    AudioManager& audio = Manager();
    // Empties the log of start-up lines, so the comparison below can demand exactly these two
    // warnings in this order.
    TakeLogs();
    mixer_->clear();
    audio.PlaySFX(42, 0.0f, -1.0f, false);
    EXPECT_EQ(TakeLogs(), (std::vector<std::string>{"[W] [audio] could not found the clip id: [42] from playlist!",
                                                    "[W] PlaySFX clip is null id:42"}));
    EXPECT_EQ(audio.LoadClip(1, "nothing", true, false), nullptr);
    EXPECT_TRUE(Logged("[E] [audio] load clip: [nothing] id: [1] failed!"));
    audio.LoadClip(1, "beep", true, false);
    // An id already in use keeps its first clip; the warning names that clip, not the one refused.
    audio.LoadClip(1, "chime", true, false);
    EXPECT_TRUE(Logged("[W] [audio] same audio clip name: [beep] id: [1] try add to playlist!"));
    EXPECT_EQ(audio.PlaylistClip(1)->name(), "beep");
    audio.PlaySFX("nothing", 0.0f, -1.0f, false);
    audio.PlayBGM("nothing", 0.0f, -1.0f, false);
    // Gives a music load that ends in a later frame time to show a wrong play.
    Frames(5);
    EXPECT_TRUE(PlayedClips().empty());
}

}  // namespace
