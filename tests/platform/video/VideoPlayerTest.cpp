#include "platform/video/VideoPlayer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoClipWriter.h"
#include "platform/video/null/NullVideoDecoder.h"
#include "platform/storage/TestSupport.h"

namespace platform {
namespace {

// Players over the stand-in decoder: what the player itself does with time, loops and errors.
class VideoPlayerTest : public ::testing::Test {
protected:
    ~VideoPlayerTest() override { VideoPlayer::SetDecoderFactory({}); }

    VideoPlayer* PlayerOver(std::optional<VideoInfo> pretended) {
        VideoPlayer::SetDecoderFactory([pretended]() -> std::unique_ptr<VideoDecoder> {
            return pretended ? std::make_unique<NullVideoDecoder>(*pretended) : std::make_unique<NullVideoDecoder>();
        });
        auto* player = GameObject::Create("screen")->AddComponent<VideoPlayer>();
        player->prepareCompleted.Add([this] { events.push_back("prepared"); });
        player->started.Add([this] { events.push_back("started"); });
        player->loopPointReached.Add([this] { events.push_back("end"); });
        player->errorReceived.Add([this](const std::string& message) { events.push_back("error: " + message); });
        return player;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.step(0.1f);
    }

    Engine engine;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, LoopingPlaysOnPastTheEndAndSpeedScalesTheClock) {
    VideoPlayer* player = PlayerOver(VideoInfo{8, 8, 1.0, 10.0, 10, 0});
    player->setUrl("intro.avi");
    player->setLooping(true);
    player->setPlaybackSpeed(2.0f);
    player->Play();
    Steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
    Steps(5);  // 0.5 s at double speed: one whole length
    EXPECT_EQ(events.back(), "end");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.0, 1e-6);
    EXPECT_EQ(player->texture()->width(), 8);
    EXPECT_EQ(player->frame(), 0);

    // Times and speeds that are no numbers leave the clock sound.
    player->setTime(std::nan(""));
    EXPECT_EQ(player->time(), 0.0);
    player->setPlaybackSpeed(std::nanf(""));
    EXPECT_EQ(player->playbackSpeed(), 0.0f);
    player->setPlaybackSpeed(2.0f);

    player->Pause();
    EXPECT_TRUE(player->isPaused());
    Steps(3);
    EXPECT_NEAR(player->time(), 0.0, 1e-6);
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
}

TEST_F(VideoPlayerTest, WithoutADecoderPreparationEndsInAnError) {
    VideoPlayer* player = PlayerOver(std::nullopt);
    player->setUrl("intro.avi");
    player->Play();
    Steps(2);
    EXPECT_EQ(events, std::vector<std::string>{"error: no video decoder"});
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
}

// Over the FFmpeg decoder, which runs on the player's own thread: at three times the speed every
// frame shows the newest picture due (the grey of its index), skipping the two between; a seek
// back shows the picture of the new time.
TEST(VideoPlayerDecodingTest, EachFrameShowsTheNewestPictureDueAndASeekShowsItsOwn) {
    platform::testing::TempFolder resources;
    videotest::WriteClip(resources / "clip.avi", {32, 24, 10, 40, false});
    Engine engine{EngineOptions(resources.path())};
    auto* player = GameObject::Create("screen")->AddComponent<VideoPlayer>();
    player->setUrl("clip.avi");
    player->setPlaybackSpeed(3.0f);
    player->Play();
    const auto grey = [&] { return static_cast<int>(player->texture()->bytes()[0]); };
    engine.step(0.1f);  // prepared: the first picture
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(player->frame(), 0);
    engine.step(0.1f);  // started
    for (int64_t shown = 3; shown <= 30; shown += 3) {
        engine.step(0.1f);
        EXPECT_EQ(player->frame(), shown);
        EXPECT_NEAR(grey(), videotest::RgbOf(videotest::GreyOf(shown)), 2);
    }
    player->setTime(1.2);
    engine.step(0.0f);
    EXPECT_EQ(player->frame(), 12);
    EXPECT_NEAR(grey(), videotest::RgbOf(videotest::GreyOf(12)), 2);
}

}  // namespace
}  // namespace platform
