/*
 * Plays small generated clips through a BackgroudVideoController in a headless engine and checks
 * its events, log lines, sound and drawing. The usual path is PrepareForUrl, some engine steps
 * until the controller is prepared, then playback, which starts by itself unless
 * StartAfterPreparation is off. Time moves only through Steps, a tenth of a second each, which
 * matches one frame of the 10 frames per second clips. The fixture gathers events and log texts,
 * so a test can compare whole sequences. Stop ends the preparation too, and the next clip goes
 * through it again.
 */
#include "app/video/BackgroudVideoController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/lua/bindings/AppBindings.h"
#include "platform/lua/Lua.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/storage/TestSupport.h"
#include "platform/video/VideoClipWriter.h"

namespace {

using ::testing::ElementsAre;

// At 10 frames per second one step equals one video frame, which lets the tests predict frame
// numbers.
constexpr float kDt = 0.1f;

// A controller on its own object over the headless engine, with the video clips written at
// test time, and the order in which its three events arrived.
class BackgroudVideoControllerTest : public ::testing::Test {
protected:
    BackgroudVideoControllerTest() {
        // Width, height, frames per second, frame count and sound: a silent clip of 20 frames or 2
        // s, then one of 107 frames or 10.7 s with sound.
        videotest::WriteClip(ClipPath(), {32, 24, 10, 20, false});
        videotest::WriteClip(LongClipPath(), {16, 16, 10, 107, true});
        controller = platform::GameObject::Create("video")->AddComponent<BackgroudVideoController>();
        controller->OnPrepared.Add([this] { events.push_back("prepared"); });
        controller->OnStartedPlaying.Add([this] { events.push_back("started"); });
        controller->OnFinishedPlaying.Add([this] { events.push_back("finished"); });
        // Drops anything logged during setup, since the tests compare the complete log.
        log.clear();
    }

    std::filesystem::path ClipPath() { return Resources() / "clip.avi"; }
    std::filesystem::path LongClipPath() { return Resources() / "long.avi"; }
    std::filesystem::path Resources() { return app.engine().options().resourceRoot; }
    void Steps(int count) { app.Step(count, kDt); }
    // Steps until the controller is prepared (at most a second).
    void UntilPrepared() {
        // Stops at the first prepared step, so a test can look at the state before more time
        // passes. A failed ASSERT leaves only this helper, and the calling test carries on.
        for (int i = 0; i < 10 && !controller->IsPrepared(); ++i) Steps(1);
        ASSERT_TRUE(controller->IsPrepared());
    }

    platform::testing::TempFolder outside;  // a folder apart from the game's
    // Declared before the engine and so destroyed after it, which keeps the capture in place while
    // the engine shuts down.
    apptest::LogCapture log;
    apptest::AppEngine app;  // its resource folder holds the clips
    BackgroudVideoController* controller = nullptr;
    std::vector<std::string> events;
};

TEST_F(BackgroudVideoControllerTest, PreparesPlaysAndFinishesWithItsEventsInOrder) {
    const std::string url = "file://" + ClipPath().string();
    controller->PrepareForUrl(url);
    Steps(3);
    EXPECT_THAT(events, ElementsAre("prepared", "started"));
    EXPECT_TRUE(controller->IsPlaying());
    // 20 frames at 10 per second.
    EXPECT_EQ(controller->Duration(), 2u);
    Steps(10);
    EXPECT_EQ(controller->Time(), 1u);
    // The tolerance is 0.12 s of the 2 s clip, a little more than one step, since playback starts
    // some way into the first three steps.
    EXPECT_NEAR(controller->NormalizedTime(), 0.5f, 0.06f);
    // 25 steps in all make 2.5 s, enough for preparation and the whole 2 s clip.
    Steps(12);
    EXPECT_THAT(events, ElementsAre("prepared", "started", "finished"));
    EXPECT_FALSE(controller->IsPlaying());
    // The closing line gives the current frame, counted from 0, and the frame count, so the last
    // of 20 frames reads 19/20.
    EXPECT_THAT(log.texts(), ElementsAre("[video] on prepare complete.", "[video] play. url: " + url, "[video] started.",
                                         "[video] end. 19/20"));
    // The player stays on its last frame after the end and does not go back to the start.
    EXPECT_EQ(controller->Player()->frame(), 19);
}

// Scripts bind handlers to the three events, and take them off again.
TEST_F(BackgroudVideoControllerTest, ScriptsHandleTheThreeEvents) {
    platform::LuaState lua;
    RegisterAppBindings(lua);
    lua.setGlobal("video", controller);
    // Remove is given the same function value that was added, which is why started has a name. The
    // script's list then lacks "started", while the C++ handler on that event still hears it.
    lua.run(R"(
        heard = {}
        local function prepared() heard[#heard + 1] = "prepared" end
        local function started() heard[#heard + 1] = "started" end
        video.OnPrepared:Add(prepared)
        video.OnStartedPlaying:Add(started)
        video.OnFinishedPlaying:Add(function() heard[#heard + 1] = "finished" end)
        video.OnStartedPlaying:Remove(started)
    )");
    controller->PrepareForUrl("file://" + ClipPath().string());
    Steps(25);
    lua.run("result = table.concat(heard, ' ')");
    EXPECT_EQ(lua.getGlobal<std::string>("result"), "prepared finished");
    EXPECT_THAT(events, ElementsAre("prepared", "started", "finished"));
}

TEST_F(BackgroudVideoControllerTest, PlayBeforePreparationPreparesThenStarts) {
    // The url is set on the player itself, so no preparation has been asked for when Play is
    // called.
    controller->Player()->setUrl("clip.avi");  // relative: under the resource folder
    controller->Play();
    EXPECT_TRUE(log.texts().empty());  // nothing plays yet: preparing
    Steps(3);
    EXPECT_THAT(events, ElementsAre("prepared", "started"));
    EXPECT_EQ(log.texts().back(), "[video] started.");

    // Without StartAfterPreparation a prepared video waits for Play.
    controller->Stop();
    events.clear();
    controller->StartAfterPreparation = false;
    controller->PrepareForUrl(LongClipPath().string());
    UntilPrepared();
    // Two extra steps give an unwanted start time to show up.
    Steps(2);
    EXPECT_THAT(events, ElementsAre("prepared"));
    EXPECT_FALSE(controller->IsPlaying());
}

TEST_F(BackgroudVideoControllerTest, SeekTakesAShareOfTheWholeSecondsAndStopAndPauseLog) {
    controller->StartAfterPreparation = false;
    controller->PrepareForUrl(LongClipPath().string());
    UntilPrepared();
    EXPECT_EQ(controller->Duration(), 10u);  // 10.7 s
    // The share is limited to 0..1 and multiplied by the whole seconds: 1.5 becomes 1, then 10 s,
    // which is frame 100. The last 0.7 s lie beyond that point.
    controller->Seek(1.5f);
    Steps(1);
    EXPECT_EQ(controller->Time(), 10u);
    EXPECT_EQ(controller->Player()->frame(), 100);
    // The normalized time divides by the whole seconds too, so 10 s already counts as 1.
    EXPECT_FLOAT_EQ(controller->NormalizedTime(), 1.0f);
    controller->Seek(-2.0f);
    EXPECT_EQ(controller->Time(), 0u);
    // 0.25 of 10 whole seconds is 2.5 s. Taken from the full 10.7 s it would be 2.675 s.
    controller->Seek(0.25f);
    EXPECT_DOUBLE_EQ(controller->Player()->time(), 2.5);

    log.clear();
    controller->Stop();  // prepared but neither playing nor paused: nothing to stop
    EXPECT_TRUE(log.texts().empty());
    controller->Play();
    controller->Pause();
    // A paused video can still be stopped, and the stop is logged. It also undoes the preparation,
    // as the last check shows.
    controller->Stop();
    EXPECT_THAT(log.texts(), ElementsAre("[video] play. url: " + LongClipPath().string(), "[video] pause.", "[video] stop."));
    EXPECT_FALSE(controller->IsPrepared());
}

TEST_F(BackgroudVideoControllerTest, SoundGoesToTheAudioSourceOnlyWhenTheVideoHasSound) {
    using Output = platform::VideoPlayer::VideoAudioOutputMode;
    platform::VideoPlayer* player = controller->Player();
    controller->PrepareForUrl(ClipPath().string());
    UntilPrepared();
    EXPECT_EQ(player->audioOutputMode, Output::Direct);  // unchanged: the clip has no sound
    EXPECT_EQ(player->controlledAudioTrackCount, 0);
    EXPECT_EQ(player->GetTargetAudioSource(0), nullptr);

    // Stop clears the prepared state. Otherwise UntilPrepared could return at once on the old
    // clip's state.
    controller->Stop();
    controller->PrepareForUrl(LongClipPath().string());
    UntilPrepared();
    // The clip with sound switches the output over and ties track 0 to the controller's own audio
    // source, whose volume SetVolume then sets.
    EXPECT_EQ(player->audioOutputMode, Output::AudioSource);
    EXPECT_EQ(player->GetTargetAudioSource(0), controller->Audio());
    EXPECT_EQ(player->controlledAudioTrackCount, 1);
    EXPECT_TRUE(player->IsAudioTrackEnabled(0));
    controller->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(controller->Audio()->volume(), 0.4f);
    EXPECT_FLOAT_EQ(controller->Volume(), 0.4f);
}

// The video's sound, decoded on the player's thread, plays on the audio source from the play time
// on: started with the pictures, paused and resumed with them, and after a seek from the new time.
TEST_F(BackgroudVideoControllerTest, TheVideosSoundPlaysOnTheAudioSourceFromThePlayTimeOn) {
    platform::VideoPlayer* player = controller->Player();
    platform::AudioSource* source = controller->Audio();
    // Decoding runs on another thread, so the number of steps until sound is heard is not fixed.
    // The loop allows up to 50 steps.
    const auto untilSounding = [&] {
        for (int i = 0; i < 50 && !source->isPlaying(); ++i) Steps(1);
        ASSERT_TRUE(source->isPlaying());
        ASSERT_NE(source->clip(), nullptr);
    };
    controller->PrepareForUrl(LongClipPath().string());
    UntilPrepared();
    // The audio clip holds only the rest of the track from the moment it starts. The sum below
    // takes off one kDt for the step that has passed since then.
    untilSounding();
    // What is left of the 10.7 s track from the moment it started.
    EXPECT_NEAR(source->clip()->length() + static_cast<float>(player->time()) - kDt, 10.7f, 0.15f);
    controller->Pause();
    EXPECT_TRUE(source->isPaused());
    controller->Play();
    EXPECT_FALSE(source->isPaused());
    EXPECT_TRUE(source->isPlaying());

    controller->Seek(0.5f);  // 5 of the 10 whole seconds
    // untilSounding takes no step while the source is playing, so one step goes first to let the
    // seek reach the sound.
    Steps(1);
    untilSounding();
    EXPECT_NEAR(source->clip()->length(), 10.7f - static_cast<float>(player->time()), 0.15f);
    // About 5.7 s are left after the seek. The limit of 6 s tells this clip from the earlier one,
    // which began near the start of the track.
    EXPECT_LT(source->clip()->length(), 6.0f);
    controller->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(BackgroudVideoControllerTest, MissingBrokenOrOutsideFilesReportAnErrorAndNothingPlays) {
    std::ofstream(Resources() / "broken.avi") << "not a video at all";
    // A valid clip, so its place outside the resource folder is the only reason left to refuse it.
    videotest::WriteClip(outside / "outside.avi", {});
    // This path begins in the resource folder but climbs out of it with "..".
    const auto climbing = Resources() / ".." / outside.path().filename() / "outside.avi";
    for (const auto& file : {Resources() / "missing.avi", Resources() / "broken.avi", outside / "outside.avi", climbing}) {
        SCOPED_TRACE(file.string());
        log.clear();
        controller->PrepareForUrl(file.string());
        controller->Play();
        Steps(3);
        EXPECT_FALSE(controller->IsPrepared());
        EXPECT_FALSE(controller->IsPlaying());
        // PrepareForUrl and Play both ask for the file, yet just one line is logged.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].first, Log::Channel::Error);
        EXPECT_THAT(log.texts()[0], ::testing::StartsWith("[video] error: "));
        // With nothing loaded the frame is -1 and the frame count 0.
        EXPECT_THAT(log.texts()[0], ::testing::EndsWith(" .info:-1/0"));
        // There is no length to divide by, and the answer is 0.
        EXPECT_EQ(controller->NormalizedTime(), 0.0f);
        controller->Player()->setUrl("");
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(BackgroudVideoControllerTest, InfosDescribeTheVideoAndFramesCoverTheCameraBehindEverything) {
    auto* cameraObject = platform::GameObject::Create("camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->SetMain(true);
    auto* sprite = platform::GameObject::Create("board")->AddComponent<platform::SpriteRenderer>();
    // Gives the picture a second draw command, so the video's place in the order can be seen.
    sprite->SetSprite(platform::Sprite::wholeTexture("board", std::make_shared<platform::Texture>("board", 4, 4)));
    // With no camera given the main one is used, and true puts the video behind everything else.
    controller->SetCameraRenderMode(nullptr, true);
    controller->StartAfterPreparation = false;
    controller->PrepareForUrl(LongClipPath().string());
    UntilPrepared();
    controller->SetPlaybackSpeed(1.5f);
    // 0.1 of 10 whole seconds is 1 s, which is frame 10 of 107 in the text below. The speed of 1.5
    // does not change this, as the video is not playing.
    controller->Seek(0.1f);
    Steps(1);
    EXPECT_EQ(controller->GetVideoInfos(),
              "<b>video</b>:\n<b>url</b>: " + LongClipPath().string() +
                  "\n<b>width</b>: 16\n<b>height</b>: 16\n<b>length</b>: 00:00:10\n<b>speed</b>: 1.5\n"
                  "<b>loop</b>: false\n<b>playtime</b>: 1.0\n<b>frame</b>: 10/107\n");

    // This is a reference, and the last check reads it again after another Step.
    const auto& commands = platform::RenderSystem::Of(app.engine())->renderer().lastFrame().commands;
    ASSERT_EQ(commands.size(), 2u);
    // Commands are listed in drawing order, so the first one lies behind the sprite.
    EXPECT_EQ(commands[0].name, "video:" + LongClipPath().string());
    const platform::Rect view = camera->view().worldRect();
    EXPECT_NEAR(commands[0].worldRect.width, view.width, 1e-3f);
    EXPECT_NEAR(commands[0].worldRect.height, view.height, 1e-3f);
    controller->SetCameraRenderMode(camera, false);
    Steps(1);
    EXPECT_EQ(commands.back().name, "video:" + LongClipPath().string());  // the near plane: in front
}

}  // namespace
