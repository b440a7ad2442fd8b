#pragma once
// The privacy consent panel of the first start, the tip panel behind its "disagree" button and
// the link panel behind its terms and policy buttons.
// The consent panel stays up until the player ticks the box and agrees (the consent is then
// recorded through the platform services' hook and the panel closes); agreeing without the tick
// shows a short reminder. The tip panel offers only going back to the consent or quitting.
// The desktop has no browser hand-off, so the link panel shows the page's address with a button
// that copies it. All are instances of templates ("PrivacyContentCNPanel", "PrivacyTipCNPanel",
// "PrivacyLinkCNPanel") on "CanvasTop".

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Toggle;
}  // namespace platform

class UITransitionController;

namespace AndroidCN {

// What the panels ask of the rest of the game; set by the executable.
struct PrivacyHooks {
    std::function<void()> agree;                           // records the player's consent
    std::function<void(const std::string&)> openUrl;       // the system browser
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
};

// Shared by both panels: input blocked while a transition plays, open and close transitions.
class PrivacyPanel : public platform::Component {
public:
    static constexpr float kInputBlockSeconds = 0.15f;

    void Open();
    void Close();
    static void SetHooks(PrivacyHooks hooks);

protected:
    static const PrivacyHooks& Hooks();
    // Makes an instance of the template and puts it last under "CanvasTop".
    static platform::GameObject* CreatePanel(const char* templateName, const char* missingCanvasError);
    void Awake() override;
    // The button at the path (below the panel) calls the member.
    void Bind(const char* path, void (PrivacyPanel::*member)());
    template <typename Panel>
    void BindTo(const char* path, void (Panel::*member)()) {
        Bind(path, static_cast<void (PrivacyPanel::*)()>(member));
    }

    platform::ObjectRef<UITransitionController> transitionController;
    platform::ObjectRef<platform::CanvasGroup> mainCanvasGroup;

private:
    platform::Routine UnblockLater();
    platform::Routine DestroyLater();
    void SetInputBlocked(bool blocked);
};

class PrivacyContentPopup : public PrivacyPanel {
public:
    static constexpr const char* kTemplateName = "PrivacyContentCNPanel";
    static constexpr float kCheckTipSeconds = 2.0f;
    static constexpr float kCheckTipFadeSeconds = 0.5f;

    static PrivacyContentPopup* Create();

    void OnAgreeChecked(bool value) { isAgreeChecked = value; }
    void OnAgreeClick();
    void OnDisAgreeClick();
    void OnOpenTermOfServiceUrl();
    void OnOpenPrivacyPolicyUrl();

    bool IsShowingCheckTip() const { return isShowCheckTip; }

protected:
    void Awake() override;

private:
    platform::Routine FadeCheckTip();

    platform::ObjectRef<platform::CanvasGroup> checkTipCanvasGroup;
    platform::ObjectRef<platform::Toggle> checkToggle;
    bool isAgreeChecked = false;
    bool isShowCheckTip = false;
};

class PrivacyTipPopup : public PrivacyPanel {
public:
    static constexpr const char* kTemplateName = "PrivacyTipCNPanel";

    static PrivacyTipPopup* Create();

    void OnBackClick() { Close(); }
    void OnQuitClick();

protected:
    void Awake() override;
};

class PrivacyLinkPanel : public PrivacyPanel {
public:
    static constexpr const char* kTemplateName = "PrivacyLinkCNPanel";
    static constexpr const char* kNoAddress = "This page's address is not configured.";

    // Opens the panel over the consent with the address (or kNoAddress when it is empty).
    static PrivacyLinkPanel* Create(const std::string& url);

    void OnCopyClick();
    void OnCloseClick() { Close(); }
    const std::string& Url() const { return url; }

protected:
    void Awake() override;

private:
    std::string url;
};

}  // namespace AndroidCN
