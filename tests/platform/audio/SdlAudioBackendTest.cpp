#include "platform/audio/sdl/SdlAudioBackend.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/WavFormat.h"

namespace platform {
namespace {

// The mixer back end on SDL's device-less audio driver: the mixer really runs, the sound goes
// nowhere.
TEST(SdlAudioBackendTest, DecodesPlaysAndControlsVoicesOnTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlAudioBackend::open();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->decode("noise", {1, 2, 3, 4}), nullptr);  // and leaks nothing
    const auto clip = mixer->decode("tone", WavFormat::Write(std::vector<int16_t>(22050, 1000), 22050));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 1.0f, 0.01f);  // converted to the device's rate, same length

    const auto first = mixer->play(*clip, 0.5f, true);
    const auto second = mixer->play(*clip, 1.0f, false);
    EXPECT_NE(first, second);
    mixer->setVolume(first, 0.2f);
    mixer->pause(first);
    mixer->resume(first);
    mixer->stop(first);
    mixer->stop(first);  // a voice that ended is left alone
    mixer->release(*clip);
    EXPECT_EQ(clip->backendData(), nullptr);
    mixer->play(*clip, 1.0f, false);  // a released clip plays nothing and harms nothing
    mixer->stop(second);
}

// The 33rd sound at once is heard too: the mixer grows its channels instead of dropping it.
TEST(SdlAudioBackendTest, MoreSoundsThanTheFirstChannelsAllPlay) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlAudioBackend::open();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->channelCount(), 32);
    const auto clip = mixer->decode("tone", WavFormat::Write(std::vector<int16_t>(2205, 1000), 22050));
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 40; ++i) mixer->play(*clip, 1.0f, true);
    EXPECT_EQ(mixer->channelCount(), 64);
    EXPECT_EQ(Mix_Playing(-1), 40);
}

// A clip may decode to no more than the cap: a WAV file over it is refused from its header,
// before anything is decoded; music is streamed, so the cap does not reach it.
TEST(SdlAudioBackendTest, AClipThatWouldDecodeOverTheCapIsRefusedAndMusicStreams) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlAudioBackend::open();
    ASSERT_NE(mixer, nullptr);
    mixer->setMaxDecodedBytes(1u << 20);
    // At the device's format (44.1 kHz or more, 16-bit stereo), 2 s decode to 0.7 MB or more and
    // 8 s to more than 2.8 MB.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    const uint64_t perSecond = static_cast<uint64_t>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const auto seconds = [](int n) { return WavFormat::Write(std::vector<int16_t>(22050 * n, 500), 22050); };
    const int under = static_cast<int>((1u << 20) / perSecond);
    ASSERT_GE(under, 1);
    EXPECT_NE(mixer->decode("short", seconds(under)), nullptr);
    EXPECT_EQ(mixer->decode("long", seconds(under + 2)), nullptr);

    const auto music = mixer->stream("music", seconds(under + 2));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streamed());
    EXPECT_NEAR(music->length(), static_cast<float>(under + 2), 0.05f);
    EXPECT_EQ(mixer->stream("noise", {1, 2, 3, 4}), nullptr);
    const auto voice = mixer->play(*music, 0.5f, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);  // no mixer channel holds it
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    mixer->pause(voice);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    mixer->resume(voice);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    mixer->stop(voice);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    mixer->play(*music, 1.0f, false);
    mixer->release(*music);  // its music ends with it
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace platform
