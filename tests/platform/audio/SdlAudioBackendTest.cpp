#include "platform/audio/sdl/SdlAudioBackend.h"

#include <cstdlib>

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

}  // namespace
}  // namespace platform
