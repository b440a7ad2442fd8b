/*
 * Runs three panels that share one life cycle: a static Create instantiates the template, Awake
 * wires its buttons by path, Open plays the entry transition, and Close plays the exit and then
 * destroys the object. The consent panel is the hub, and its buttons create the other two on top
 * of it while it stays open. What the panels need from outside, the consent callback and the
 * addresses, sits in one shared PrivacyHooks, which should be set before a button is pressed.
 */
#include "ui/privacy/PrivacyContentPopup.h"

#include <algorithm>

#include "app/launch/UpdateTipPopup.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "ui/UITransitionController.h"

namespace AndroidCN {

namespace {

// A function-local static is built on first use, so SetHooks works however early it is called.
PrivacyHooks& SharedHooks() {
    static PrivacyHooks hooks;
    return hooks;
}

// The hand-off to the system (a log line on the desktop), and the address shown in a panel.
void OpenUrl(const std::string& url) {
    // An unset hook or empty address skips the hand-off, yet the link panel still opens and can
    // show its fallback text.
    if (SharedHooks().openUrl && !url.empty()) SharedHooks().openUrl(url);
    if (PrivacyLinkPanel* panel = PrivacyLinkPanel::Create(url)) panel->Open();
}

}  // namespace

// Replaces the whole set: a field left empty in the argument clears the earlier value.
void PrivacyPanel::SetHooks(PrivacyHooks hooks) { SharedHooks() = std::move(hooks); }

const PrivacyHooks& PrivacyPanel::Hooks() { return SharedHooks(); }

// Returns null only when the template gives no object. A missing canvas is logged and the
// unparented panel is still returned, so callers carry on with it.
platform::GameObject* PrivacyPanel::CreatePanel(const char* templateName, const char* missingCanvasError) {
    platform::GameObject* panel = InstantiatePanel(templateName);
    if (!panel) return nullptr;
    platform::GameObject* canvas = platform::GameObject::Find("CanvasTop");
    if (!canvas) {
        Log::LogError(missingCanvasError);
        return panel;
    }
    panel->SetParent(canvas, false);
    // The count already includes this panel: with three others present it is 4, and the panel
    // takes index 3.
    panel->SetSiblingIndex(canvas->childCount() - 1);  // drawn on top
    panel->transform().SetLocalRotation(0.0f);
    panel->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    panel->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    platform::RectOf(*panel).SetSizeDelta({0.0f, 0.0f});
    return panel;
}

// Derived Awake methods call this first; without it both references stay empty, and Open and Close
// would run only their timers.
void PrivacyPanel::Awake() {
    transitionController = GetComponent<UITransitionController>();
    mainCanvasGroup = GetComponent<platform::CanvasGroup>();
}

// BindTo casts a derived class's member to this base type, so the call is valid only when this
// panel really is of that class. A missing object or button is passed over silently.
void PrivacyPanel::Bind(const char* path, void (PrivacyPanel::*member)()) {
    platform::GameObject* object = gameObject()->FindChild(path);
    platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    // The listener holds a checked reference instead of a raw this, because it may be called after
    // the panel is gone.
    button->onClick.AddListener([self = platform::ObjectRef<PrivacyPanel>(this), member] {
        if (PrivacyPanel* live = self.Get()) (live->*member)();
    });
}

void PrivacyPanel::SetInputBlocked(bool blocked) {
    if (platform::CanvasGroup* group = mainCanvasGroup.Get()) group->SetInteractable(!blocked);
}

void PrivacyPanel::Open() {
    SetInputBlocked(true);
    if (UITransitionController* transition = transitionController.Get()) transition->OpenCurrent(nullptr);
    StartRoutine(UnblockLater());
}

// Input is not given back here, since the object is destroyed once the wait ends. The wait is a
// fixed 0.15 seconds and does not ask the transition whether it has finished.
void PrivacyPanel::Close() {
    SetInputBlocked(true);
    if (UITransitionController* transition = transitionController.Get()) transition->CloseCurrent(nullptr);
    StartRoutine(DestroyLater());
}

// Real time is used so that a paused or slowed game clock cannot leave the panel blocked.
platform::Routine PrivacyPanel::UnblockLater() {
    co_await platform::WaitForSecondsRealtime{kInputBlockSeconds};
    SetInputBlocked(false);
}

platform::Routine PrivacyPanel::DestroyLater() {
    co_await platform::WaitForSecondsRealtime{kInputBlockSeconds};
    platform::Object::Destroy(gameObject());
}

PrivacyContentPopup* PrivacyContentPopup::Create() {
    platform::GameObject* panel = CreatePanel(kTemplateName, "[launch] privacy content can not found the canvas!");
    return panel ? panel->GetComponent<PrivacyContentPopup>() : nullptr;
}

void PrivacyContentPopup::Awake() {
    PrivacyPanel::Awake();
    platform::GameObject* tip = gameObject()->FindChild("content/checkTip");
    checkTipCanvasGroup = tip ? tip->GetComponent<platform::CanvasGroup>() : nullptr;
    platform::GameObject* toggle = gameObject()->FindChild("content/agreeToggle");
    checkToggle = toggle ? toggle->GetComponent<platform::Toggle>() : nullptr;
    // A non-null box means toggle was found, so it can be dereferenced inside this block.
    if (platform::Toggle* box = checkToggle.Get()) {
        // The toggle shows its tick by enabling the mark's graphic, so the mark's object itself
        // must be active (templates keep it off until the panel is made).
        platform::GameObject* mark = toggle->FindChild("Checkmark");
        if (mark) mark->SetActive(true);
        box->SetGraphic(mark ? mark->GetComponent<platform::Graphic>() : nullptr);
        box->onValueChanged.AddListener([self = platform::ObjectRef<PrivacyContentPopup>(this)](bool on) {
            if (PrivacyContentPopup* live = self.Get()) live->OnAgreeChecked(on);
        });
    }
    BindTo("content/agree", &PrivacyContentPopup::OnAgreeClick);
    BindTo("content/disagree", &PrivacyContentPopup::OnDisAgreeClick);
    BindTo("content/terms", &PrivacyContentPopup::OnOpenTermOfServiceUrl);
    BindTo("content/policy", &PrivacyContentPopup::OnOpenPrivacyPolicyUrl);
}

// With the box ticked, consent is reported before the panel starts closing. Without it nothing is
// recorded and the reminder is shown.
void PrivacyContentPopup::OnAgreeClick() {
    if (isAgreeChecked) {
        if (Hooks().agree) Hooks().agree();
        Close();
        return;
    }
    // Clicks during the reminder are ignored, so a second fade never runs against the first. The
    // flag stays set for the full 2 seconds plus the 0.5 second fade.
    if (isShowCheckTip) return;
    isShowCheckTip = true;
    if (platform::CanvasGroup* tip = checkTipCanvasGroup.Get()) {
        tip->SetAlpha(1.0f);
        tip->gameObject()->SetActive(true);
    }
    StartRoutine(FadeCheckTip());
}

platform::Routine PrivacyContentPopup::FadeCheckTip() {
    co_await platform::WaitForSecondsRealtime{kCheckTipSeconds};
    // Alpha falls linearly: 0.125 seconds into the fade it is 0.75. The last frame usually
    // overshoots, and the min keeps alpha at 0 instead of going negative.
    for (float faded = 0.0f; faded < kCheckTipFadeSeconds;) {
        co_await platform::NextFrame{};
        faded += time().unscaledDeltaTime();
        if (platform::CanvasGroup* tip = checkTipCanvasGroup.Get())
            tip->SetAlpha(1.0f - std::min(faded / kCheckTipFadeSeconds, 1.0f));
    }
    isShowCheckTip = false;  // the tip stays, at alpha 0
}

// Declining records nothing and leaves this panel open underneath.
void PrivacyContentPopup::OnDisAgreeClick() {
    if (PrivacyTipPopup* tip = PrivacyTipPopup::Create()) tip->Open();
}

void PrivacyContentPopup::OnOpenTermOfServiceUrl() { OpenUrl(Hooks().termsOfServiceUrl); }

void PrivacyContentPopup::OnOpenPrivacyPolicyUrl() { OpenUrl(Hooks().privacyPolicyUrl); }

PrivacyTipPopup* PrivacyTipPopup::Create() {
    platform::GameObject* panel = CreatePanel(kTemplateName, "[launch] privacy tip can not found the canvas!");
    return panel ? panel->GetComponent<PrivacyTipPopup>() : nullptr;
}

void PrivacyTipPopup::Awake() {
    PrivacyPanel::Awake();
    BindTo("content/back", &PrivacyTipPopup::OnBackClick);
    BindTo("content/quit", &PrivacyTipPopup::OnQuitClick);
}

void PrivacyTipPopup::OnQuitClick() { GameApp::App().QuitGame(); }

// Unlike the other two panels, the component is added to the instance here instead of being found
// on it. The address is assigned after AddComponent, so Awake must not rely on url.
PrivacyLinkPanel* PrivacyLinkPanel::Create(const std::string& url) {
    platform::GameObject* object = CreatePanel(kTemplateName, "[launch] privacy link can not found the canvas!");
    if (!object) return nullptr;
    auto* panel = object->AddComponent<PrivacyLinkPanel>();
    panel->url = url;
    platform::GameObject* address = object->FindChild("content/address");
    if (platform::Text* text = address ? address->GetComponent<platform::Text>() : nullptr) {
        text->SetSupportRichText(false);  // the address comes from the build settings, shown as it stands
        text->SetText(url.empty() ? kNoAddress : url);
    }
    if (platform::GameObject* copy = object->FindChild("content/copy")) copy->SetActive(!url.empty());
    return panel;
}

void PrivacyLinkPanel::Awake() {
    PrivacyPanel::Awake();
    BindTo("content/copy", &PrivacyLinkPanel::OnCopyClick);
    BindTo("content/close", &PrivacyLinkPanel::OnCloseClick);
}

// Nothing here hides the "copied" mark again, so it stays on until the panel is destroyed.
void PrivacyLinkPanel::OnCopyClick() {
    if (url.empty()) return;
    Util::CopyToClipboard(url);
    if (platform::GameObject* copied = gameObject()->FindChild("content/copied")) copied->SetActive(true);
}

}  // namespace AndroidCN
