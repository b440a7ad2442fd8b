/*
 * Checks reading and writing of WAV data, and then how an audio source turns play, pause, mute and
 * destruction into calls on a mixer. The fixture installs a null back end that records its calls,
 * and the tests step the engine by hand, so positions and endings depend on stepped time alone.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFormat.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {

using Call = NullAudioBackend::Call;

// The length follows from the sample count: 2205 samples at 4410 per second are 0.5 s. The last
// malformed input is cut to 11 bytes, one short of the 12-byte RIFF header.
TEST(WavFormatTest, ReadsWhatItWritesAndRefusesMalformedFiles) {
    const auto wav = WavFormat::Write(std::vector<int16_t>(2205, 100), 4410);
    const auto info = WavFormat::Read(wav);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_FLOAT_EQ(info->lengthSeconds(), 0.5f);

    auto truncated = wav;
    truncated.resize(wav.size() - 10);  // the data chunk claims more than the file holds
    auto compressed = wav;
    compressed[20] = 2;  // a format other than PCM
    auto noFormat = wav;
    noFormat[12] = 'x';  // the format chunk is unknown, so data comes without a format
    for (const auto& bad : {truncated, compressed, noFormat, std::vector<uint8_t>(wav.begin(), wav.begin() + 11)})
        EXPECT_FALSE(WavFormat::Read(bad));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move: the audio system then owns the back end, and this pointer only
        // looks at its recorded calls.
        mixer = backend.get();
        system = AudioSystem::Install(engine, std::move(backend));
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        clip = system->decode("tone", WavFormat::Write(std::vector<int16_t>(1000, 0), 1000));  // 1 s
    }
    void Seconds(float seconds) {
        // The small margin keeps rounding in the summed 0.1 steps from adding one step too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) engine.step(0.1f);
    }

    Engine engine;
    NullAudioBackend* mixer = nullptr;
    AudioSystem* system = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<SoundClip> clip;
};

TEST_F(AudioSourceTest, DelayedStartEndAndLoopFollowTheSteppedClock) {
    source->setClip(clip);
    source->setVolume(0.5f);
    source->PlayDelayed(0.3f);
    // A source counts as playing during its delay, although the mixer hears of it only once the
    // 0.3 s are over.
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.2f);
    EXPECT_TRUE(mixer->callsOf(Call::Play).empty());
    Seconds(0.1f);
    ASSERT_EQ(mixer->callsOf(Call::Play).size(), 1u);
    EXPECT_FLOAT_EQ(mixer->callsOf(Call::Play)[0].volume, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    Seconds(0.5f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), clip);  // an ended clip stays on the source

    source->setLoop(true);
    source->Play();
    Seconds(1.3f);
    EXPECT_TRUE(source->isPlaying());
    // 1.3 s into a looping 1 s clip the position has wrapped to 0.3.
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndMuteSilencesTheVoice) {
    source->setClip(clip);
    source->Play();
    Seconds(0.4f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Seconds(2.0f);
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    source->UnPause();
    source->setMute(true);
    EXPECT_EQ(mixer->callsOf(Call::SetVolume).back().volume, 0.0f);
    // A muted voice still advances: 0.4 s before the pause and 0.7 s now pass the clip's 1 s, so
    // it ends. The 2 s spent paused don't count.
    Seconds(0.7f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer->callsOf(Call::Pause).size(), 1u);
    EXPECT_EQ(mixer->callsOf(Call::Resume).size(), 1u);
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoices) {
    source->setClip(clip);
    source->setLoop(true);
    source->Play();
    source->PlayOneShot(clip);
    Object::Destroy(source->gameObject());
    // The step is shorter than the 1 s one-shot, so both voices are still sounding and each needs
    // its own Stop.
    engine.step(0.1f);
    EXPECT_EQ(mixer->callsOf(Call::Stop).size(), 2u);
}

}  // namespace
}  // namespace platform
