/*
 * Plays the consent panel, its link panel and the tip panel from their templates with simulated
 * mouse clicks, on an engine without a window. The fixture installs input and rendering, builds a
 * canvas with an event system, and counts consents through a hook. A test opens a panel, clicks at
 * fixed pixel positions and steps a set number of frames, since opening, closing and the fading
 * tip all take time. Results are read from the scene: which objects exist or are active, the tip's
 * alpha, and the consent count.
 */
#include "ui/privacy/PrivacyContentPopup.h"

#include "app/AppTestSupport.h"
#include "app/root/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/device/DesktopDeviceUtilities.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Raycasters.h"
#include "ui/UIToolkit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// With a fixed step frame counts are durations: 60 frames are one second and 12 are a fifth of
// one.
constexpr float kDt = 1.0f / 60.0f;

// The shipped consent panel on a 1280 x 720 screen canvas, clicked with the mouse. Points are
// pixels from the bottom-left; the panel's box is centred.
class PrivacyContentPopupTest : public ::testing::Test {
protected:
    PrivacyContentPopupTest() {
        // Component types are registered before a template is instantiated, because the template
        // refers to them by name.
        platform::RegisterUIComponentTypes();
        RegisterUIToolkit();
        auto backend = std::make_unique<platform::HeadlessInputBackend>(1280, 720);
        // Taken before the backend is moved into the engine, which owns it from then on.
        input_ = backend.get();
        platform::Input::Install(engine_, std::move(backend));
        platform::RenderSystem::Install(engine_, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        canvas_ = platform::GameObject::Create("CanvasTop");
        canvas_->AddComponent<platform::Canvas>();
        canvas_->AddComponent<platform::GraphicRaycaster>();
        platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
        // The last two values are the addresses of the terms and the policy, both empty unless a
        // test sets its own hooks.
        AndroidCN::PrivacyPanel::SetHooks({[this] { ++agreed_; }, nullptr, "", ""});
    }
    // The hooks are static and the agree hook captures this fixture, so they are cleared before it
    // goes away.
    ~PrivacyContentPopupTest() override { AndroidCN::PrivacyPanel::SetHooks({}); }

    AndroidCN::PrivacyContentPopup* Open() {
        std::ifstream file(std::string(M3_RES_DIR) + "/templates/PrivacyContentCNPanel.json");
        platform::GameObject* panel = engine_.scenes().Instantiate(nlohmann::json::parse(file), canvas_);
        auto* popup = panel->GetComponent<AndroidCN::PrivacyContentPopup>();
        popup->Open();
        // Half a second lets the opening finish; clicks made earlier are blocked.
        Frames(30);
        return popup;
    }
    // Press and release each get a frame of their own, so a click takes two frames.
    void Click(float x, float y) {
        input_->mouseDown(platform::MouseButton::Left, {x, y});
        engine_.step(kDt);
        input_->mouseUp(platform::MouseButton::Left, {x, y});
        engine_.step(kDt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.step(kDt);
    }
    void ClickAgree() { Click(790, 185); }
    void ClickTick() { Click(450, 275); }
    platform::GameObject* Panel() { return canvas_->FindChild("PrivacyContentCNPanel"); }
    // Usable only while the panel exists, as Panel returns null once it has closed.
    platform::CanvasGroup* CheckTip() { return Panel()->FindChild("content/checkTip")->GetComponent<platform::CanvasGroup>(); }

    platform::Engine engine_{platform::EngineOptions{M3_BUILT_RES_DIR}};  // the link panel's template is built
    apptest::LogCapture log_;
    platform::HeadlessInputBackend* input_ = nullptr;
    platform::GameObject* canvas_ = nullptr;
    int agreed_ = 0;
};

TEST_F(PrivacyContentPopupTest, AgreeWithoutTheTickShowsTheTipAndRecordsNothing) {
    AndroidCN::PrivacyContentPopup* popup = Open();
    ClickAgree();
    EXPECT_TRUE(popup->IsShowingCheckTip());
    EXPECT_TRUE(CheckTip()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(CheckTip()->alpha(), 1.0f);
    Frames(60);
    ClickAgree();  // while the tip shows: nothing
    // The second click must not restart the tip. Here 122 frames have passed since the first click
    // and the tip is still visible; 40 frames later it is gone. Restarted by the second click, it
    // would be only 100 frames old by then and still showing.
    Frames(60);
    EXPECT_GT(CheckTip()->alpha(), 0.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(CheckTip()->alpha(), 0.0f);
    EXPECT_FALSE(popup->IsShowingCheckTip());
    EXPECT_EQ(agreed_, 0);
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(PrivacyContentPopupTest, TickThenAgreeRecordsTheConsentAndClosesThePanel) {
    Open();
    ClickTick();
    ClickAgree();
    EXPECT_EQ(agreed_, 1);
    // The consent is counted at the click, but the panel needs these frames to close and be
    // destroyed.
    Frames(12);
    EXPECT_EQ(Panel(), nullptr);
}

// The template keeps the tick mark's object off; the ticked box still shows it, and a second
// click takes it away again.
TEST_F(PrivacyContentPopupTest, TheTickedBoxShowsItsMark) {
    Open();
    platform::GameObject* mark = Panel()->FindChild("content/agreeToggle/Checkmark");
    ASSERT_NE(mark, nullptr);
    // The mark can be hidden by its object or by its graphic, so both have to be on for it to
    // count as shown.
    auto shown = [&] { return mark->activeInHierarchy() && mark->GetComponent<platform::Graphic>()->enabled(); };
    EXPECT_FALSE(shown());
    ClickTick();
    EXPECT_TRUE(shown());
    ClickTick();
    EXPECT_FALSE(shown());
}

// The desktop has no browser hand-off: the terms and policy buttons show the page's address in
// a panel whose button copies it; without an address the panel says so and offers no copy.
TEST_F(PrivacyContentPopupTest, ThePageButtonsShowTheAddressWithACopyButton) {
    GameApp::App().Init();  // the app's resources, where the link panel's template is found
    GameApp::App().InitGameResource();
    apptest::TempDir dir;
    auto device = std::make_shared<platform::DesktopDeviceUtilities>(dir.path());
    engine_.addService<platform::DeviceUtilities>(device);
    // Replaces the fixture's hooks. The address contains markup on purpose: it has to appear
    // letter by letter, which is why rich text is expected to be off.
    AndroidCN::PrivacyPanel::SetHooks({[this] { ++agreed_; }, nullptr, "https://terms.example/<b>x</b>", ""});
    Open();
    // Searched for on every use, because the link panel is created by a page button and destroyed
    // when it closes.
    auto link = [&] { return canvas_->FindChild(AndroidCN::PrivacyLinkPanel::kTemplateName); };
    auto address = [&] { return link()->FindChild("content/address")->GetComponent<platform::Text>(); };
    Click(490, 340);  // terms
    Frames(12);
    ASSERT_NE(link(), nullptr);
    EXPECT_EQ(address()->text(), "https://terms.example/<b>x</b>");
    EXPECT_FALSE(address()->supportRichText());
    Click(510, 240);  // copy
    // The clipboard receives the address unchanged, tags included.
    EXPECT_EQ(device->clipboardText(), "https://terms.example/<b>x</b>");
    EXPECT_TRUE(link()->FindChild("content/copied")->activeSelf());
    Click(770, 240);  // close
    Frames(12);
    EXPECT_EQ(link(), nullptr);
    EXPECT_NE(Panel(), nullptr);  // the consent stays

    Click(790, 340);  // policy, whose address is not configured
    Frames(12);
    ASSERT_NE(link(), nullptr);
    EXPECT_EQ(address()->text(), AndroidCN::PrivacyLinkPanel::kNoAddress);
    EXPECT_FALSE(link()->FindChild("content/copy")->activeSelf());
    // Reading the pages is not consent, so the count is still zero after both buttons.
    EXPECT_EQ(agreed_, 0);
}

TEST_F(PrivacyContentPopupTest, ClicksDuringTheOpeningAreBlocked) {
    std::ifstream file(std::string(M3_RES_DIR) + "/templates/PrivacyContentCNPanel.json");
    platform::GameObject* panel = engine_.scenes().Instantiate(nlohmann::json::parse(file), canvas_);
    auto* popup = panel->GetComponent<AndroidCN::PrivacyContentPopup>();
    popup->Open();
    // No frames are stepped after Open, so the click falls into the first two frames. The box is
    // not ticked, so a click that got through would have shown the tip.
    ClickAgree();
    EXPECT_FALSE(popup->IsShowingCheckTip());
}

// The tip behind "disagree": back uncovers the consent panel, quit ends the game.
TEST_F(PrivacyContentPopupTest, TipPanelGoesBackOrQuits) {
    std::ifstream file(std::string(M3_RES_DIR) + "/templates/PrivacyTipCNPanel.json");
    // Parsed once and instantiated twice, since the first panel is destroyed when it goes back.
    const nlohmann::json description = nlohmann::json::parse(file);
    auto* tip = engine_.scenes().Instantiate(description, canvas_)->GetComponent<AndroidCN::PrivacyTipPopup>();
    tip->Open();
    Frames(30);
    Click(510, 240);
    Frames(12);
    EXPECT_EQ(canvas_->FindChild("PrivacyTipCNPanel"), nullptr);
    // Going back only removes this panel and must not ask the engine to quit.
    EXPECT_FALSE(engine_.quitRequested());

    tip = engine_.scenes().Instantiate(description, canvas_)->GetComponent<AndroidCN::PrivacyTipPopup>();
    tip->Open();
    Frames(30);
    Click(770, 240);
    // Checked without further frames: the request is made within the click itself and does not
    // wait for a closing animation.
    EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
