#pragma once
// The loading screen of the start scene: a bar that climbs toward a target at `speed` per second
// (never past it, straight down when the target is lowered), its percentage, a tip with running
// dots, a download line, a version line and the logo of the player's language. The launch states
// drive it, then the scripts; once a script sets the step Done with a full bar, the panel fades
// out and the launcher object (this component's) is destroyed, which ends the launch.
//
// The bar can be hidden; its progress still moves while it is hidden (only the drawing waits),
// so a script that never shows the bar still ends the launch.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

class LaunchUI : public platform::Component {
public:
    enum class LaunchStep : int32_t { None = 0, InitRes = 1, UpdateRes = 2, LoadingGame = 3, Done = 4 };

    static constexpr const char* kPanelPath = "CanvasTop/LoadingPanel";
    static constexpr const char* kLanguageKey = "Key_Setting_Localize";
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kDotSeconds = 0.5f;

    float targetProgressValue = 0.01f;
    float speed = 1.0f;

    void SetLoading(float value, const std::optional<std::string>& tip, LaunchStep step, bool forceZero);
    void SetValue(float value);
    void SetProgressBarVisible(bool visible);
    void SetInfoText(const std::string& text);
    void SetDownloadInfoActive(bool active);
    void SetDwonloadInfo(const std::string& text);
    void Finish();
    // Fades the panel out and then destroys it; the fade outlives the launcher object.
    void FadeOut();

    platform::GameObject* launchUI() const { return panel_.Get(); }
    float currentProgressValue() const { return currentProgressValue_; }
    LaunchStep launchStep() const { return launchStep_; }
    bool isProgressVisible() const { return isProgressVisible_; }
    const std::string& language() const { return language_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowProgress(float value, bool force);
    void SetUpLanguage();
    platform::Routine TipDots();

    platform::ObjectRef<platform::GameObject> panel_;
    platform::ObjectRef<platform::Text> tipText_;
    platform::ObjectRef<platform::Text> downloadLine_;
    platform::ObjectRef<platform::GameObject> progressBar_;
    platform::ObjectRef<platform::Image> barFill_;
    platform::ObjectRef<platform::Text> percentText_;
    platform::ObjectRef<platform::Text> versionLine_;
    platform::ObjectRef<platform::GameObject> logo_;
    platform::ObjectRef<platform::GameObject> logoCn_;
    float currentProgressValue_ = 0.0f;
    LaunchStep launchStep_ = LaunchStep::None;
    int32_t pointCount = 0;
    float pointStartTime = 0.0f;
    std::string rawTipText;
    bool isProgressVisible_ = true;
    std::string language_;
};
