/*
 * Builds message panels from templates, fills in their localised texts and connects their buttons.
 * The constructors leave a panel hidden until Open places it on a canvas. A click runs copies of
 * the callbacks held by the button itself, while OnConfirm and OnClose do the same work from code
 * through the stored members. If the template cannot be loaded the popup exists without a panel,
 * and Open then does nothing.
 */
#include "app/launch/UpdateTipPopup.h"

#include <memory>

#include "app/lua/LuaMananger.h"
#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"

namespace {

// A missing object or text component is passed over, so a template without this label still gives
// a usable panel.
void SetLabel(platform::GameObject* panel, std::string_view path, const std::string& text) {
    platform::GameObject* object = panel ? panel->FindChild(path) : nullptr;
    if (platform::Text* label = object ? object->GetComponent<platform::Text>() : nullptr) label->SetText(text);
}

// The button at the path calls the action; the action is looked up through the owner when the
// click comes, so a popup that is gone is never reached.
void OnClick(platform::GameObject* panel, std::string_view path, std::function<void()> action) {
    platform::GameObject* object = panel ? panel->FindChild(path) : nullptr;
    if (platform::Button* button = object ? object->GetComponent<platform::Button>() : nullptr)
        button->onClick.AddListener(std::move(action));
}

// Without the script manager the id itself is shown, so the label is not left blank.
std::string Localized(const std::string& id) {
    LuaMananger* lua = GameApp::App().LuaMgr();
    return lua ? lua->getLocalizeText(id) : id;
}

}  // namespace

platform::GameObject* InstantiatePanel(const char* templateName) {
    ResourceMgr* resources = GameApp::App().ResMgr();
    if (!resources) return nullptr;
    const std::shared_ptr<ObjectTemplate> found = resources->LoadTemplate(templateName, templateName, false);
    return found ? found->Instantiate() : nullptr;
}

void OpenPanelOnCanvas(platform::GameObject* panel, const char* canvasName, const char* missingCanvasError) {
    // An active panel counts as open already: a second Open neither moves it nor logs again.
    if (!panel || panel->activeSelf()) return;
    if (platform::GameObject* canvas = platform::GameObject::Find(canvasName)) {
        // The local placement is reset after the parent is set, so the panel sits at the canvas
        // origin at scale 1 whatever its template held.
        panel->SetParent(canvas, false);
        panel->transform().SetLocalRotation(0.0f);
        panel->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        panel->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    } else if (missingCanvasError) {
        Log::LogError(missingCanvasError);
    }
    panel->SetActive(true);
}

UpdateTipPopup::UpdateTipPopup(const std::string& title, const std::string& content, const std::string& confirm,
                               std::function<void()> onConfirm)
    : onConfirm_(std::move(onConfirm)) {
    platform::GameObject* panel = InstantiatePanel(kTemplateName);
    panel_ = panel;
    if (!panel) return;
    SetLabel(panel, "content/GeneralTitle/Text", Localized(title));
    SetLabel(panel, "content/Info", Localized(content));
    SetLabel(panel, "content/OK/Text", Localized(confirm));
    // The action is copied: the popup may be closed, and even deleted, by its own button.
    OnClick(panel, "content/OK", [action = onConfirm_] {
        // The button only runs the action and leaves the panel open; closing it is up to the
        // action. OkPopup differs here, as its buttons destroy the panel themselves.
        if (action) action();
    });
    panel->SetActive(false);
}

void UpdateTipPopup::Open() { OpenPanelOnCanvas(panel_.Get(), "CanvasTop", "[launch] update tip can not found the canvas!"); }

void UpdateTipPopup::Close() { platform::Object::Destroy(panel_.Get()); }

void UpdateTipPopup::OnConfirm() {
    if (onConfirm_) onConfirm_();
}

OkPopup::OkPopup(const std::string& titleId, const std::string& contentId, const std::string& confirmId,
                 std::function<void()> onConfirm, std::function<void()> onGiveUp)
    : onConfirm_(std::move(onConfirm)), onGiveUp_(std::move(onGiveUp)) {
    platform::GameObject* panel = InstantiatePanel(kTemplateName);
    panel_ = panel;
    if (!panel) return;
    SetLabel(panel, "content/GeneralTitle/Text", Localized(titleId));
    SetLabel(panel, "content/102/Info", Localized(contentId));
    SetLabel(panel, "content/OK/Text", Localized(confirmId));
    // The give-up button starts hidden, so the player at first sees only the confirm button.
    if (platform::GameObject* close = panel->FindChild("content/close")) close->SetActive(false);
    platform::ObjectRef<platform::GameObject> panelRef(panel);
    // Makes a click handler that destroys the panel and then runs the action. It captures the
    // panel reference and a copy of the action, not `this`, so it does not depend on the popup
    // object still existing.
    const auto closeThen = [panelRef](std::function<void()> action) {
        return [panelRef, action] {
            platform::Object::Destroy(panelRef.Get());
            if (action) action();
        };
    };
    OnClick(panel, "content/OK", closeThen(onConfirm_));
    OnClick(panel, "content/close", closeThen(onGiveUp_));
    panel->SetActive(false);
}

void OkPopup::Open() { OpenPanelOnCanvas(panel_.Get(), "Canvas", nullptr); }

void OkPopup::Close() { platform::Object::Destroy(panel_.Get()); }

// Same order as a click: the panel is closed before the callback runs, so a callback that opens
// another panel does not find this one still in use.
void OkPopup::OnConfirm() {
    Close();
    if (onConfirm_) onConfirm_();
}

void OkPopup::OnClose() {
    Close();
    if (onGiveUp_) onGiveUp_();
}
