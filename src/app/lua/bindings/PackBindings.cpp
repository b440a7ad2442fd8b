/*
 * Lets Lua scripts list, install and download content packs through DLCManager and follow its two
 * events. An event is handed to a script as a small value naming the manager and which event is
 * meant; Add wraps the Lua function in a delegate, subscribes it and records both, and Remove
 * finds that record by the function and unsubscribes the same delegate. The records live in one
 * list per thread, so Add and Remove for a handler must happen on the same thread.
 */
#include "app/lua/bindings/AppBindings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/resources/packs/DLCManager.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/lua/LuaFunction.h"

namespace {

// One of the manager's two events as scripts see it: manager.DLCDownloadCallback:Add(f) and
// :Remove(f) with the same function, as C++ code pairs its handlers.
struct DLCScriptEvent {
    platform::ObjectRef<DLCManager> manager;
    // True means DLCDownloadCallback, false DLCInstalledCallback; both Add and Remove branch on
    // it.
    bool download = false;
};

// Only the delegate that fits the flag is set, the other stays null. There are two fields because
// the events have different signatures, and the delegate is kept because the manager's Remove asks
// for the one that was added.
struct ScriptHandler {
    platform::ObjectRef<DLCManager> manager;
    bool download = false;
    platform::LuaFunction function;
    Delegate<void(const std::string&)> installed;
    Delegate<void(DLCDownloadState, const std::string&)> downloaded;
};

std::vector<ScriptHandler>& ScriptHandlers() {
    static thread_local std::vector<ScriptHandler> handlers;
    return handlers;
}

void AddHandler(const DLCScriptEvent& event, platform::LuaFunction function) {
    DLCManager* manager = event.manager.Get();
    // A gone manager or an empty function is skipped silently, before any record is made.
    if (!manager || !function) return;
    auto& handlers = ScriptHandlers();
    // Clears out stale records at each Add, which keeps the list from growing over a long session.
    std::erase_if(handlers, [](const ScriptHandler& h) { return !h.manager || !h.function; });
    // The function is copied, not moved, because the lambda in either branch below captures it as
    // well.
    ScriptHandler handler{event.manager, event.download, function, nullptr, nullptr};
    if (event.download) {
        handler.downloaded = MakeDelegate<void(DLCDownloadState, const std::string&)>(
            [function](DLCDownloadState state, const std::string& name) { function.tryCall(state, name); });
        // The event and the record receive the same delegate, which is what lets RemoveHandler
        // unsubscribe it later.
        manager->DLCDownloadCallback.Add(handler.downloaded);
    } else {
        handler.installed = MakeDelegate<void(const std::string&)>([function](const std::string& name) { function.tryCall(name); });
        manager->DLCInstalledCallback.Add(handler.installed);
    }
    handlers.push_back(std::move(handler));
}

// Goes from the newest record to the oldest and stops at the first match, so a function added
// twice needs two removals.
void RemoveHandler(const DLCScriptEvent& event, const platform::LuaFunction& function) {
    auto& handlers = ScriptHandlers();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        if (!(it->manager == event.manager) || it->download != event.download || !it->function.refersTo(function)) continue;
        // The manager may have gone since the event value was read; then only the record is
        // erased.
        if (DLCManager* manager = event.manager.Get()) {
            if (event.download)
                manager->DLCDownloadCallback.Remove(it->downloaded);
            else
                manager->DLCInstalledCallback.Remove(it->installed);
        }
        // Stepping on once makes base() refer to the matched record instead of the one after it.
        handlers.erase(std::next(it).base());
        return;
    }
}

}  // namespace

void RegisterPackBindings(platform::LuaState& lua) {
    using State = DLCDownloadState;
    platform::EnumBinder<State>(lua, "DLCDownloadState")
        .value("NONE", State::NONE)
        .value("DOWNLOADING", State::DOWNLOADING)
        .value("STOP", State::STOP)
        .value("COMPLETE", State::COMPLETE)
        .value("ERR_NOT_ENOUGH_SPACE", State::ERR_NOT_ENOUGH_SPACE);
    platform::ClassBinder<DLCScriptEvent>(lua, "DLCEvent")
        .method("Add", &AddHandler)
        .method("Remove", &RemoveHandler);
    // Reading either callback property makes a fresh event value, so a script may read it again
    // for Remove: the records are matched by content, not by that value.
    platform::ClassBinder<DLCManager>(lua, "DLCManager")
        .base<platform::Component>()
        .staticProperty("Instance", [] { return DLCManager::Instance(); })
        .staticProperty("OnlineDLCPackInfoFileName", [] { return std::string(DLCManager::OnlineDLCPackInfoFileName); })
        .property("DownloadBaseUrl", &DLCManager::DownloadBaseUrl, &DLCManager::SetDownloadBaseUrl)
        .property("DLCInstalledCallback", [](DLCManager& m) { return DLCScriptEvent{&m, false}; })
        .property("DLCDownloadCallback", [](DLCManager& m) { return DLCScriptEvent{&m, true}; })
        .method("AddOnlineDLCPack", &DLCManager::AddOnlineDLCPack)
        .method("GetDLCCount", &DLCManager::GetDLCCount)
        .method("GetDLCDataByIndex", &DLCManager::GetDLCDataByIndex)
        .method("IsDlcInstalled", &DLCManager::IsDlcInstalled)
        .method("IsDlcEnabled", &DLCManager::IsDlcEnabled)
        .method("InstallDLC", &DLCManager::InstallDLC)
        .method("UnInstallDLC", &DLCManager::UnInstallDLC)
        .method("CheckDLCIfNeedUpdate", &DLCManager::CheckDLCIfNeedUpdate)
        .method("DownloadDLC", &DLCManager::DownloadDLC)
        .method("StopDownloadDLC", &DLCManager::StopDownloadDLC)
        .method("GetDlcDownloadProgress", &DLCManager::GetDlcDownloadProgress)
        .method("SetupAllDLCPacks", &DLCManager::SetupAllDLCPacks);
}
