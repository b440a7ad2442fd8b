/*
 * Checks the decoder against clips written on the spot, whose grey level follows from the frame
 * number. Each test opens a source, asks for frames at given times and compares both the returned
 * index and the decoded pixel, so a right index over a wrong picture fails too. One Texture is
 * reused as the target for all times of a clip.
 */
#include "platform/video/ffmpeg/FfmpegVideoDecoder.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/storage/TestSupport.h"
#include "platform/video/VideoClipWriter.h"

namespace platform {
namespace {

using testing::TempFolder;

// The grey level of a decoded frame (its top-left pixel).
int GreyOf(const Texture& texture) { return static_cast<int>(texture.bytes()[0]); }

TEST(FfmpegVideoDecoderTest, ReportsTheClipAndFindsFramesForwardBackwardAndAtTheEnd) {
    TempFolder folder;
    const auto file = folder / "clip.avi";
    // 107 frames at 10 a second last 10.7 seconds; the last field adds the audio track counted
    // below.
    videotest::WriteClip(file, {32, 24, 10, 107, true});
    FfmpegVideoDecoder decoder;
    std::string error;
    const auto info = decoder.open("file://" + file.string(), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->width, 32);
    EXPECT_EQ(info->height, 24);
    EXPECT_DOUBLE_EQ(info->frameRate, 10.0);
    EXPECT_EQ(info->frameCount, 107u);
    EXPECT_NEAR(info->length, 10.7, 1e-6);
    EXPECT_EQ(info->audioTrackCount, 1);

    Texture target("video", info->width, info->height);
    // Times in order, then a jump back, a far jump and one past the end (the last frame).
    for (const auto& [seconds, frame] : std::vector<std::pair<double, int64_t>>{
             {0.0, 0}, {0.25, 2}, {0.3, 3}, {1.0, 10}, {0.5, 5}, {9.95, 99}, {20.0, 106}, {0.0, 0}}) {
        SCOPED_TRACE(seconds);
        // The frame shown is the one already begun at that time: 0.25 s * 10 = 2.5 gives frame 2,
        // and 9.95 s gives 99.
        const auto shown = decoder.frameAt(seconds, target, error);
        ASSERT_TRUE(shown) << error;
        EXPECT_EQ(*shown, frame);
        // Neighbouring frames are 8 levels apart, about 9 in RGB, so a tolerance of 2 still
        // separates them in mid-range. Levels up to 16 all become 0, and there the index decides.
        EXPECT_NEAR(GreyOf(target), videotest::RgbOf(videotest::GreyOf(frame)), 2);
    }
}

// Frames that decode out of their shown order: a seek still shows the frame asked for, not the
// key frame after it.
TEST(FfmpegVideoDecoderTest, SeeksLandOnTheAskedFrameInAClipWithBFrames) {
    TempFolder folder;
    const auto file = folder / "bframes.mp4";
    videotest::ClipShape shape;
    shape.frames = 60;
    shape.withBFrames = true;
    videotest::WriteClip(file, shape);
    FfmpegVideoDecoder decoder;
    std::string error;
    const auto info = decoder.open("file://" + file.string(), error);
    ASSERT_TRUE(info) << error;
    Texture target("video", info->width, info->height);
    // With a key frame every 12 frames, 11, 23 and 35 lie just before one and 13 just after, where
    // a seek most easily lands on the wrong side.
    for (const auto& [seconds, frame] : std::vector<std::pair<double, int64_t>>{
             {0.0, 0}, {1.0, 10}, {0.5, 5}, {3.5, 35}, {1.3, 13}, {2.3, 23}, {0.2, 2}, {5.7, 57}, {1.1, 11}}) {
        SCOPED_TRACE(seconds);
        const auto shown = decoder.frameAt(seconds, target, error);
        ASSERT_TRUE(shown) << error;
        EXPECT_EQ(*shown, frame);
        // MPEG-4 is lossy, so the tolerance is wider than for the lossless clip but still below
        // one frame's step.
        EXPECT_NEAR(GreyOf(target), videotest::RgbOf(videotest::GreyOf(frame)), 4);
    }
}

TEST(FfmpegVideoDecoderTest, MissingBrokenAndRemoteSourcesFailWithAReason) {
    TempFolder folder;
    std::ofstream(folder / "broken.avi") << "RIFF....AVI not really a video";
    for (const std::string& url : {(folder / "missing.avi").string(), (folder / "broken.avi").string(),
                                  std::string("http://127.0.0.1:1/clip.avi"), std::string("")}) {
        SCOPED_TRACE(url);
        // A fresh decoder and error text for each source, so a reason left by one failure cannot
        // pass for the next.
        FfmpegVideoDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.open(url, error));
        EXPECT_FALSE(error.empty());
        Texture target("video", 2, 2);
        // After a failed open, asking for a frame must also report failure.
        EXPECT_FALSE(decoder.frameAt(0.0, target, error));
    }
}

}  // namespace
}  // namespace platform
