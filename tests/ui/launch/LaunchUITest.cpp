/*
 * Runs the launch screen from the shipped start scene against a render backend without a window.
 * The fixture installs the engine's services, Load writes a changed copy of the scene to a
 * temporary folder and loads it, and the tests then set progress through LaunchUI and step frames
 * of 1/60 s. What the player would see is read back from the texts, images and canvases of the
 * loading panel. Load has to come before any look at the panel, and a stored preference has to be
 * set before Load to have an effect.
 */
#include "app/launch/LaunchUI.h"

#include "app/launch/LaunchState.h"
#include "app/launch/Launcher.h"

#include "app/AppTestSupport.h"
#include "app/root/AppComponentTypes.h"
#include "app/util/Util.h"
#include "platform/core/GameObject.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/render/Material.h"
#include "platform/render/components/Camera.h"
#include "ui/UIToolkit.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The shipped start scene's loading panel and launcher, under another scene name (the launch runs
// only when the start scene loads), with the UI toolkit's component types the scene uses.
class LaunchUITest : public ::testing::Test {
protected:
    // The component types are registered before any scene is loaded, because the scene names its
    // components by type.
    LaunchUITest() : engine_(apptest::UncappedOptions(dir_.path())) {
        platform::RegisterUIComponentTypes();
        RegisterAppComponentTypes();
        RegisterUIToolkit();
        auto backend = std::make_unique<platform::HeadlessRenderBackend>(1280, 720);
        // The render system takes ownership of the backend below, so a plain pointer is kept first
        // for resizing the screen later.
        screen_ = backend.get();
        platform::RenderSystem::Install(engine_, std::move(backend));
        // The source captures this fixture, so it must not outlive it; the destructor takes it
        // away again.
        Util::SetPreferenceSource([this] { return preferences_; });
    }
    ~LaunchUITest() override { Util::SetPreferenceSource(nullptr); }

    // Builds the scene anew for the test and runs one frame, so the launcher and panel have
    // started when the reference is returned. That reference ends with the launcher object, which
    // a finished launch destroys.
    LaunchUI& Load() {
        std::ifstream file(std::string(M3_RES_DIR) + "/scenes/start.json");
        nlohmann::json scene = nlohmann::json::parse(file);
        // The launcher object's component list is replaced as a whole, which leaves it with just
        // these two components.
        for (auto& object : scene["objects"])
            if (object["name"] == "launcher")
                object["components"] = nlohmann::json::array({{{"type", "LaunchUI"}}, {{"type", "Launcher"}}});
        // The copy goes into the folder the engine was given in the constructor, where LoadScene
        // looks the name up.
        std::filesystem::create_directories(dir_.path() / "scenes");
        std::ofstream(dir_.path() / "scenes" / "launchui.json") << scene.dump();
        engine_.scenes().LoadScene("launchui");
        engine_.step(kDt);
        return *platform::GameObject::Find("launcher")->GetComponent<LaunchUI>();
    }
    // Finds a component by its path below the loading panel. The result is null when the panel is
    // gone, the path does not exist or the object has no such component.
    template <typename T>
    T* At(const char* path) {
        platform::GameObject* panel = platform::GameObject::Find(LaunchUI::kPanelPath);
        platform::GameObject* object = panel ? panel->FindChild(path) : nullptr;  // hidden ones too
        return object ? object->GetComponent<T>() : nullptr;
    }
    std::string Percent() { return At<platform::Text>("loading/slider/progress")->text(); }
    float Fill() { return At<platform::Image>("loading/slider/value")->fillAmount(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.step(kDt);
    }

    // Declared first because the preference store and the engine are both built from its path.
    // Members are destroyed in reverse order, so the folder also outlasts them.
    apptest::TempDir dir_;
    apptest::LogCapture log_;
    platform::HeadlessRenderBackend* screen_ = nullptr;
    std::shared_ptr<platform::SqlitePreferenceStore> preferences_ =
        std::make_shared<platform::SqlitePreferenceStore>(dir_.path() / "prefs.db");
    platform::Engine engine_;
};

TEST_F(LaunchUITest, BarClimbsAtItsSpeedNeverPastTheTargetAndDropsAtOnce) {
    LaunchUI& ui = Load();
    // Half a bar per second: 60 frames of 1/60 s bring the value to 0.5.
    ui.speed = 0.5f;
    ui.SetLoading(1.0f, std::string("Loading"), LaunchUI::LaunchStep::InitRes, false);
    Frames(60);
    EXPECT_NEAR(ui.currentProgressValue(), 0.5f, 0.01f);
    // The percentage is cut, not rounded, so the expected text is built with the same cast.
    EXPECT_EQ(Percent(), std::to_string(static_cast<int>(ui.currentProgressValue() * 100)) + "%");
    // 61 more frames would reach about 1.008 without a limit, so this also shows that the value
    // stops at the target.
    Frames(61);
    EXPECT_FLOAT_EQ(ui.currentProgressValue(), 1.0f);
    EXPECT_EQ(Percent(), "100%");

    ui.SetLoading(0.4f, std::nullopt, LaunchUI::LaunchStep::InitRes, false);
    Frames(1);
    EXPECT_FLOAT_EQ(Fill(), 0.4f) << "a lower target is shown at once";

    // One frame now allows 1000 / 60, about 16 full bars, so a single frame reaches whatever
    // target is set.
    ui.speed = 1000.0f;
    ui.SetLoading(0.999f, std::nullopt, LaunchUI::LaunchStep::UpdateRes, false);
    EXPECT_FLOAT_EQ(ui.currentProgressValue(), 0.0f) << "a new step starts the bar again";
    Frames(1);
    // 99.9 is cut to 99, so 100% is not shown before the bar is really full.
    EXPECT_EQ(Percent(), "99%");
}

TEST_F(LaunchUITest, OnlyTheDoneStepWithAFullBarEndsTheLaunch) {
    LaunchUI& ui = Load();
    ui.speed = 1000.0f;
    ui.SetLoading(1.0f, std::nullopt, LaunchUI::LaunchStep::LoadingGame, false);
    // Finish fills the bar without waiting for a frame, yet the step is still LoadingGame.
    ui.Finish();
    EXPECT_EQ(Percent(), "100%");
    Frames(30);
    ASSERT_NE(platform::GameObject::Find("launcher"), nullptr) << "Finish alone does not end the launch";

    ui.SetLoading(1.0f, std::nullopt, LaunchUI::LaunchStep::Done, false);
    // Taken before the frames run; the assertion that the panel still exists guards the later read
    // through this pointer.
    platform::CanvasGroup* group = platform::GameObject::Find(LaunchUI::kPanelPath)->GetComponent<platform::CanvasGroup>();
    Frames(3);
    EXPECT_EQ(platform::GameObject::Find("launcher"), nullptr);
    ASSERT_NE(platform::GameObject::Find(LaunchUI::kPanelPath), nullptr) << "the panel fades first";
    EXPECT_LT(group->alpha(), 1.0f);
    // Together with the three frames above this is 21 frames, or 0.35 s, by which time the fade is
    // over and the panel destroyed.
    Frames(18);
    EXPECT_EQ(platform::GameObject::Find(LaunchUI::kPanelPath), nullptr);
}

// A launch that hides the bar and never shows it again must still end.
TEST_F(LaunchUITest, HiddenBarStillEndsTheLaunchAndRestartsAtZeroWhenShown) {
    LaunchUI& ui = Load();
    ui.SetProgressBarVisible(false);
    ui.SetLoading(1.0f, std::nullopt, LaunchUI::LaunchStep::InitRes, false);
    // Half a second at the default speed. The value goes on counting while the bar is hidden; only
    // the drawing stands still.
    Frames(30);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "a hidden bar draws nothing new";
    EXPECT_GT(ui.currentProgressValue(), 0.4f);
    // Showing the bar resets value and text at once, with no frame in between.
    ui.SetProgressBarVisible(true);
    EXPECT_FLOAT_EQ(ui.currentProgressValue(), 0.0f);
    EXPECT_EQ(Percent(), "0%");

    ui.SetProgressBarVisible(false);
    ui.SetLoading(1.0f, std::nullopt, LaunchUI::LaunchStep::Done, false);
    // Two seconds leave room for the default speed to fill the hidden bar, which the Done step
    // needs before it ends the launch.
    Frames(2 * 60);
    EXPECT_EQ(platform::GameObject::Find("launcher"), nullptr);
}

// The launch screen's logo sweeps its flow light, and a resized window fits the camera and the
// loading panel's canvas again (a screen taller than the design keeps the design width).
TEST_F(LaunchUITest, TheLogoSweepsItsFlowLightAndAResizedWindowFitsCameraAndCanvas) {
    Load();
    const platform::Image* logo = At<platform::Image>("loading/logo");
    ASSERT_NE(logo, nullptr);
    // At also finds hidden objects, so a logo that was found may still be the one switched off for
    // this language.
    if (!logo->gameObject()->activeInHierarchy()) logo = At<platform::Image>("loading/logo_cn");  // by language
    ASSERT_NE(logo->customMaterial(), nullptr);
    EXPECT_EQ(logo->customMaterial()->style(), "Custom/UIFlowLight");
    float swept = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // The largest value is kept, so the check does not depend on where the sweep stands on the
        // last frame.
        swept = std::max(swept, logo->customMaterial()->GetFloat("_StartTime"));
    }
    EXPECT_GT(swept, 0.0f) << "the band moved across the logo";

    const auto* camera = platform::GameObject::Find("UICamera")->GetComponent<platform::Camera>();
    // The start size of 1280 x 720 is wide, and the expected value works out at 3.6.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 1920.0f * 0.5f * 0.375f / 100.0f);
    screen_->setScreenSize(600, 1280);
    Frames(2);
    // At 600 wide the scale against 1080 is 600 / 1080, so the height becomes 1280 / 0.5556 = 2304
    // and the camera size 4.32.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), (1280.0f / (600.0f / 1080.0f)) * 0.5f * 0.375f / 100.0f);
    const auto* scaler = platform::GameObject::Find("CanvasTop")->GetComponent<platform::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->referenceResolution().x, 1280.0f);
    // The reference keeps its width of 1280 and grows in height to about 2731, which has the same
    // proportions as the 600 x 1280 screen.
    EXPECT_FLOAT_EQ(scaler->referenceResolution().y, 1280.0f / (600.0f / 1280.0f));
    // A match of 0 scales the canvas by width alone.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.0f);
}

TEST_F(LaunchUITest, TipDotsRunEveryHalfSecond) {
    LaunchUI& ui = Load();
    ui.SetLoading(0.0f, std::string("Wait"), LaunchUI::LaunchStep::InitRes, false);
    platform::Text* tip = At<platform::Text>("loading/tips/tip");
    // The dots take up three places from the start, filled with spaces, so the text keeps its
    // length while they run.
    EXPECT_EQ(tip->text(), "Wait   ");
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        // 31 frames are about 0.517 s, just past the half second, so each round takes in one
        // change.
        Frames(31);
        // Cuts off the four letters of "Wait" and keeps the three places for the dots.
        seen.push_back(tip->text().substr(4));
    }
    // Three dots stay for two samples before the places go blank, so the cycle is five samples
    // long and the sixth equals the first.
    EXPECT_EQ(seen, (std::vector<std::string>{".  ", ".. ", "...", "...", "   ", ".  "}));
}

TEST_F(LaunchUITest, StoredLanguageChoosesTheLogoAndTip) {
    // Stored before Load, because the language is read while the launch screen starts.
    preferences_->SetString(LaunchUI::kLanguageKey, "en");
    Load();
    EXPECT_TRUE(platform::GameObject::Find("CanvasTop/LoadingPanel/loading/logo")->activeSelf());
    // The hidden logo is fetched through its parent, since FindChild reaches inactive objects too.
    EXPECT_FALSE(platform::GameObject::Find("CanvasTop/LoadingPanel/loading")->FindChild("logo_cn")->activeSelf());
    EXPECT_EQ(At<platform::Text>("loading/tips/tip")->text().substr(0, 7), "Loading");
}

// The resource update's file progress: a new file starts the bar again, the line names the file.
TEST_F(LaunchUITest, UpdateProgressStartsTheBarAgainForEachFile) {
    LaunchUI& ui = Load();
    // The update state is not handed a UI, so the launcher's shared one has to be the screen under
    // test.
    ASSERT_EQ(Launcher::launchUI(), &ui);
    UpdateRes update;
    ui.SetProgressBarVisible(true);
    ui.speed = 1000.0f;
    GameResMgr::DownloadingInfo info;
    info.downloadedBytes = 60;
    info.downloadLength = 100;
    info.downloadedCount = 0;
    info.totalDownloadCount = 2;
    update.OnFileDownloading(info);
    Frames(1);
    // 60 of 100 bytes, reached in one frame at this speed.
    EXPECT_FLOAT_EQ(ui.currentProgressValue(), 0.6f);
    platform::Text* line = At<platform::Text>("loading/tips/dlinfo");
    EXPECT_TRUE(line->gameObject()->activeSelf());
    // The line counts the file in progress, so a downloaded count of 0 is shown as 1 of 2.
    EXPECT_NE(line->text().find("(<color=#c3f737>1</color>/2)"), std::string::npos) << line->text();

    info.downloadedBytes = 10;
    info.downloadedCount = 1;
    info.downloadLength = 0;  // an unknown length counts as no progress
    update.OnFileDownloading(info);
    // Read without a frame in between: the changed count alone has already put the bar back to
    // zero.
    EXPECT_FLOAT_EQ(ui.currentProgressValue(), 0.0f);
    EXPECT_NE(line->text().find("(<color=#c3f737>2</color>/2)"), std::string::npos);
    // Leaving the update state hides the download line again.
    update.OnExit();
    EXPECT_FALSE(line->gameObject()->activeSelf());
}

}  // namespace
