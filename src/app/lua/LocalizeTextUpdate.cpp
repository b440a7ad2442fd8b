/*
 * Turns a text id into the string shown by a TextRenderer on the same object. Awake, setFillList
 * and the language-switch delegate all go through updateLocalization, which stores the id and sets
 * what Localized builds. Localized asks the Lua host for the text, then applies arguments, line
 * breaks and the player's name in that order.
 */
#include "app/lua/LocalizeTextUpdate.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/lua/LuaMananger.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/TextRenderer.h"

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void LocalizeTextUpdate::ReadFields(const nlohmann::json& fields) {
    if (auto it = fields.find("LocalizeID"); it != fields.end() && it->is_string()) LocalizeID = it->get<std::string>();
}

platform::TextRenderer* LocalizeTextUpdate::textMesh() const { return textMesh_.Get(); }

void LocalizeTextUpdate::SetTextMesh(platform::TextRenderer* mesh) { textMesh_ = mesh; }

void LocalizeTextUpdate::Awake() {
    textMesh_ = GetComponent<platform::TextRenderer>();
    updateLocalization(LocalizeID);
}

void LocalizeTextUpdate::Start() {
    // Holds an ObjectRef instead of a bare pointer, so a call after the component is gone does
    // nothing.
    refresh_ = MakeDelegate<void()>([ref = platform::ObjectRef<LocalizeTextUpdate>(this)] {
        if (LocalizeTextUpdate* self = ref.Get()) self->updateLocalization(self->LocalizeID);
    });
    EventManager::AddOnLanguageSwitch(refresh_);
}

void LocalizeTextUpdate::OnDestroy() {
    if (refresh_) EventManager::RemoveOnLanguageSwitch(refresh_);
}

void LocalizeTextUpdate::setFillList(std::vector<std::string> args) {
    fillList = std::move(args);
    updateLocalization(LocalizeID);
}

std::string LocalizeTextUpdate::Localized() const {
    LuaMananger* lua = GameApp::App().LuaMgr();
    if (LocalizeID.empty() || !lua) return LocalizeID;
    std::string text = lua->getLocalizeText(LocalizeID);
    if (fillList) {
        fmt::dynamic_format_arg_store<fmt::format_context> args;
        for (const std::string& arg : *fillList) args.push_back(arg);
        try {
            // When formatting throws, the assignment never happens and the unformatted text is
            // shown.
            text = fmt::vformat(text, args);
        } catch (const fmt::format_error&) {
            Log::LogError("[Lua] LocalizeTextUpdate bad format of text id: " + LocalizeID);
        }
    }
    ReplaceAll(text, "\\n", "\n");
    // The name goes in last, so braces in it are never read as format fields.
    if (enableNameLabel_) ReplaceAll(text, NameReplaceLabel, lua->GetPlayerName());
    return text;
}

void LocalizeTextUpdate::updateLocalization(const std::string& id) {
    if (id != LocalizeID) LocalizeID = id;
    platform::TextRenderer* mesh = textMesh_.Get();
    if (!mesh) {
        Log::LogError("LocalizeTextUpdate text component miss! go name:" + gameObject()->name());
        return;
    }
    mesh->SetText(Localized());
}
