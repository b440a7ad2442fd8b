#pragma once
// The one-button message panels of the launch: `UpdateTipPopup` (forced update, update errors;
// template "UpdateTipPanel") and the generic `OkPopup` (template "InfoPanel", with a give-up
// button). Both are made hidden and shown by Open on their canvas; Close destroys the panel.

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class UpdateTipPopup {
public:
    static constexpr const char* kTemplateName = "UpdateTipPanel";

    UpdateTipPopup(const std::string& title, const std::string& content, const std::string& confirm,
                   std::function<void()> onConfirm);
    UpdateTipPopup(const UpdateTipPopup&) = delete;
    UpdateTipPopup& operator=(const UpdateTipPopup&) = delete;

    void Open();
    void Close();
    void OnConfirm();
    platform::GameObject* panel() const { return panel_.Get(); }

private:
    platform::ObjectRef<platform::GameObject> panel_;
    std::function<void()> onConfirm_;
};

class OkPopup {
public:
    static constexpr const char* kTemplateName = "InfoPanel";

    OkPopup(const std::string& titleId, const std::string& contentId, const std::string& confirmId,
            std::function<void()> onConfirm, std::function<void()> onGiveUp);
    OkPopup(const OkPopup&) = delete;
    OkPopup& operator=(const OkPopup&) = delete;

    void Open();
    void Close();
    void OnConfirm();
    void OnClose();
    platform::GameObject* panel() const { return panel_.Get(); }

private:
    platform::ObjectRef<platform::GameObject> panel_;
    std::function<void()> onConfirm_;
    std::function<void()> onGiveUp_;
};

// Puts a panel under the named canvas object, placed at its origin, and shows it; without the
// canvas the panel is shown where it is, with the error line when one is given.
void OpenPanelOnCanvas(platform::GameObject* panel, const char* canvasName, const char* missingCanvasError);
// An instance of the template whose bundle and asset carry the same name; null (logged by the
// resource manager) when it cannot be loaded.
platform::GameObject* InstantiatePanel(const char* templateName);
