/*
 * Draws the start scene's loading panel and decides when the launch is over. Awake looks the
 * widgets up once and keeps references that are checked at use, so a panel lacking one of them
 * still works. Callers set a target and a step through SetLoading or SetValue; Update moves the
 * shown value toward that target frame by frame, and ShowProgress draws it. TipDots runs beside
 * this as a routine and shares the tip text and its counters with SetLoading.
 */
#include "app/launch/LaunchUI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "app/launch/GameChannel.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Each suffix is three characters long, so the tip keeps its length while the dots run.
constexpr std::array<const char*, 4> kPoints = {"   ", ".  ", ".. ", "..."};

// Null when the root, the object or the component is missing, so lookups can be chained: without
// the slider, the fill and the percentage are null too.
template <typename T>
T* ComponentAt(platform::GameObject* root, std::string_view path) {
    platform::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void LaunchUI::Awake() {
    platform::GameObject* panel = platform::GameObject::Find(kPanelPath);
    panel_ = panel;
    tipText_ = ComponentAt<platform::Text>(panel, "loading/tips/tip");
    downloadLine_ = ComponentAt<platform::Text>(panel, "loading/tips/dlinfo");
    progressBar_ = panel ? panel->FindChild("loading/slider") : nullptr;
    barFill_ = ComponentAt<platform::Image>(progressBar_.Get(), "value");
    percentText_ = ComponentAt<platform::Text>(progressBar_.Get(), "progress");
    logo_ = panel ? panel->FindChild("loading/logo") : nullptr;
    logoCn_ = panel ? panel->FindChild("loading/logo_cn") : nullptr;
    // Forced, because the stored value is already 0 and an unforced call would return without
    // drawing.
    ShowProgress(0.0f, true);
    StartRoutine(TipDots());
    SetUpLanguage();
    SetDownloadInfoActive(false);
    versionLine_ = ComponentAt<platform::Text>(panel, "info/version_info");
}

void LaunchUI::SetUpLanguage() {
    const auto preferences = Util::Preferences();
    language_ = preferences ? preferences->GetString(kLanguageKey, "") : std::string();
    // With no saved language the channel decides; the choice stays in language_ and is not written
    // back to the preferences.
    if (language_.empty()) language_ = GameChannel::IsCNChannels() ? "zh-cn" : "en";
    const bool chinese = language_ == "zh-cn";
    SetActive(logoCn_.Get(), chinese);
    SetActive(logo_.Get(), !chinese);
    SetLoading(0.0f, std::string(chinese ? "加载中" : "Loading"), LaunchStep::None, false);
}

void LaunchUI::SetLoading(float value, const std::optional<std::string>& tip, LaunchStep step, bool forceZero) {
    // A new step restarts the bar from zero; the same step carries on from where the bar stands
    // unless forceZero is set.
    if (step != launchStep_ || forceZero) {
        launchStep_ = step;
        ShowProgress(0.0f, true);
    }
    targetProgressValue = std::clamp(value, 0.0f, 1.0f);
    platform::Text* tipText = tipText_.Get();
    // Without a tip the old text stays. A new one restarts the dot cycle, so it first shows for a
    // full kDotSeconds with no dots.
    if (tip && tipText) {
        rawTipText = *tip;
        pointCount = 0;
        pointStartTime = 0.0f;
        tipText->SetText(rawTipText + kPoints[0]);
    }
}

void LaunchUI::SetValue(float value) { targetProgressValue = std::clamp(value, 0.0f, 1.0f); }

void LaunchUI::SetProgressBarVisible(bool visible) {
    SetActive(progressBar_.Get(), visible);
    isProgressVisible_ = visible;
    // Showing and hiding both put the progress back to zero but leave the target alone, so the
    // value climbs again from there.
    ShowProgress(0.0f, true);
}

void LaunchUI::SetInfoText(const std::string& text) {
    if (platform::Text* line = versionLine_.Get()) {
        line->SetText(text);
        line->gameObject()->SetActive(true);
    }
}

void LaunchUI::SetDownloadInfoActive(bool active) {
    if (platform::Text* line = downloadLine_.Get()) line->gameObject()->SetActive(active);
}

void LaunchUI::SetDwonloadInfo(const std::string& text) {
    platform::Text* line = downloadLine_.Get();
    if (!line) return;
    if (!line->gameObject()->activeSelf()) line->gameObject()->SetActive(true);
    line->SetText(text);
}

void LaunchUI::Finish() {
    if (panel_) ShowProgress(1.0f, true);
}

void LaunchUI::FadeOut() {
    platform::GameObject* panel = panel_.Get();
    if (!panel) return;
    platform::CanvasGroup* group = panel->GetComponent<platform::CanvasGroup>();
    if (!group) group = panel->AddComponent<platform::CanvasGroup>();
    // The tween runs on after this component is destroyed, so its callbacks hold references to the
    // group and the panel instead of `this`.
    platform::ObjectRef<platform::CanvasGroup> groupRef(group);
    platform::ObjectRef<platform::GameObject> panelRef(panel);
    group->SetAlpha(1.0f);
    auto tween = platform::tweenManagerOf(engine()).value(1.0f, 0.0f, kFadeOutSeconds, [groupRef](float alpha) {
        if (platform::CanvasGroup* live = groupRef.Get()) live->SetAlpha(alpha);
    });
    tween->setEase(platform::Ease::Linear);
    tween->setTarget(panel, platform::aliveWhile(*panel));
    tween->onComplete([panelRef] { platform::Object::Destroy(panelRef.Get()); });
}

void LaunchUI::Update() {
    if (!panel_) return;
    float next = currentProgressValue_ + speed * time().deltaTime();
    // True when this frame's step would overshoot and also when the target was lowered; either way
    // the value lands on the target. At speed 1 and a 0.02 s frame, 0.99 gives 1.01, which is held
    // at a target of 1. The end of the launch is tested here, so a Done step waits until the bar
    // has climbed to full.
    if (targetProgressValue < next) {
        if (targetProgressValue >= 1.0f && launchStep_ == LaunchStep::Done) {
            Log::LogInfo("[launch] loading screen done");
            FadeOut();
            platform::Object::Destroy(gameObject());
        }
        next = targetProgressValue;
    }
    ShowProgress(next, false);
}

void LaunchUI::ShowProgress(float value, bool force) {
    if (!force && value == currentProgressValue_) return;
    currentProgressValue_ = value;
    // A hidden bar keeps its value moving; only what it draws waits until it is shown again.
    if (!force && !isProgressVisible_) return;
    if (platform::Image* fill = barFill_.Get()) fill->SetFillAmount(value);
    // The cast drops the fraction: 0.999 shows as 99%.
    if (platform::Text* text = percentText_.Get())
        text->SetText(fmt::format("{0}%", static_cast<int32_t>(value * 100.0f)));
}

platform::Routine LaunchUI::TipDots() {
    while (true) {
        if (pointStartTime < kDotSeconds) {
            pointStartTime += time().deltaTime();
        } else {
            platform::Text* tipText = tipText_.Get();
            if (tipText && !rawTipText.empty()) {
                std::size_t suffix = 0;
                // The count goes 1, 2, 3, 4 and then 0, with the suffix capped at 3: one dot, two,
                // three, three again, then blanks. A cycle is thus five periods long and the full
                // dots stay for two of them.
                if (pointCount > 3) {
                    pointCount = 0;
                } else {
                    ++pointCount;
                    suffix = static_cast<std::size_t>(std::min(pointCount, 3));
                }
                tipText->SetText(rawTipText + kPoints[suffix]);
            }
            pointStartTime = 0.0f;
        }
        co_await platform::NextFrame{};
    }
}
