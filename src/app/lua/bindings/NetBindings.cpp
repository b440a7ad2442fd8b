#include "app/lua/bindings/AppBindings.h"

#include <optional>
#include <string>

#include "app/net/DownloadMgr.h"
#include "app/net/HTTPHelper.h"
#include "app/net/Http.h"
#include "app/net/ServerTimeManager.h"
#include "app/util/Util.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"

namespace {

void RegisterHttp(platform::LuaState& lua) {
    using Code = Http::HttpResultCode;
    platform::ClassBinder<Http>(lua, "Http")
        .staticFunction("GamePost", &Http::GamePost)
        .staticFunction("Post", &Http::Post)
        .staticFunction("Get", &Http::Get)
        .staticFunction("GetFile", &Http::GetFile);
    platform::EnumBinder<Code>(lua, "Http.HttpResultCode")
        .value("Success", Code::Success)
        .value("Canceled", Code::Canceled)
        .value("Failed", Code::Failed)
        .value("NoInternet", Code::NoInternet)
        .value("InternalError", Code::InternalError);
    platform::ClassBinder<HTTPHelper>(lua, "HTTPHelper")
        .staticFunction("GenericGet", [](const std::string& url) { HTTPHelper::GenericGet(url); })
        .staticFunction("GenericPost", [](const std::string& url, const std::string& body) { HTTPHelper::GenericPost(url, body); })
        .staticFunction("Post", [](const std::optional<std::string>& url, const std::optional<std::string>& data) {
            HTTPHelper::Post(url, data);
        })
        .staticFunction("Download", [](const std::string& url, const std::string& target) { HTTPHelper::Download(url, target); })
        .staticFunction("HumanReadableFilesize", &HTTPHelper::HumanReadableFilesize);
}

// Scripts subscribe to a task's events by calling them with a function: task:OnComplete(f).
void RegisterDownloads(platform::LuaState& lua) {
    platform::ClassBinder<DownloadTask>(lua, "DownloadTask")
        .constructor<>()
        .constructor<std::string, std::string>()
        .property("DowndloadUrl", [](const DownloadTask& t) { return t.DowndloadUrl(); })
        .property("LocalFilePath", [](const DownloadTask& t) { return t.LocalFilePath(); })
        .property("CanRetry", &DownloadTask::CanRetry)
        .property("IsWaitForRetry", &DownloadTask::IsWaitForRetry)
        .property("IsComplete", &DownloadTask::IsComplete)
        .property("IsDownloading", &DownloadTask::IsDownloading)
        .property("DownloadContentLength", &DownloadTask::DownloadContentLength)
        .property("DownloadedBytes", &DownloadTask::DownloadedBytes)
        .property("DownloadedProgress", &DownloadTask::DownloadedProgress)
        .setter("MaxRetryCount", &DownloadTask::SetMaxRetryCount)
        .method("Start", &DownloadTask::Start)
        .method("Stop", &DownloadTask::Stop)
        .method("Retry", &DownloadTask::Retry)
        .method("Dispose", &DownloadTask::Dispose)
        .method("OnProgress", [](DownloadTask& t, std::function<void(float)> f) { t.OnProgress.Add(MakeDelegate<void(float)>(f)); })
        .method("OnComplete", [](DownloadTask& t, std::function<void(bool)> f) { t.OnComplete.Add(MakeDelegate<void(bool)>(f)); });
    platform::ClassBinder<DownloadMgr>(lua, "DownloadMgr")
        .base<platform::Component>()
        .staticProperty("Instance", [] { return DownloadMgr::Instance(); })
        .method("AddDownload", &DownloadMgr::AddDownload)
        .method("RemoveDownload", [](DownloadMgr& m, const std::shared_ptr<DownloadTask>& t) { if (t) m.RemoveDownload(*t); })
        .method("GetDownload", &DownloadMgr::GetDownload)
        .method("CanStartDownloadImmediately", &DownloadMgr::CanStartDownloadImmediately)
        .method("AddToPendingDownloading", &DownloadMgr::AddToPendingDownloading)
        .method("GetDownloadFileSizeAsync", &DownloadMgr::GetDownloadFileSizeAsync);
}

void RegisterServerClock(platform::LuaState& lua) {
    platform::ClassBinder<ServerTimeManager>(lua, "ServerTimeManager")
        .base<platform::Component>()
        .staticProperty("Instance", [] { return ServerTimeManager::Instance(); })
        .property("CurrrentTimeStamp", &ServerTimeManager::CurrrentTimeStamp)
        .property("DayNumber", &ServerTimeManager::DayNumber)
        .property("IsTimeAvailable", &ServerTimeManager::IsTimeAvailable)
        .method("ReqestServerTime", &ServerTimeManager::ReqestServerTime);
}

// The helpers scripts call; the time helpers answer seconds since 1970.
void RegisterUtil(platform::LuaState& lua) {
    platform::ClassBinder<Util>(lua, "Util")
        .staticFunction("FormatString", &Util::FormatString)
        .staticFunction("CaculateMD5", &Util::CaculateMD5)
        .staticFunction("GetFileSize", &Util::GetFileSize)
        .staticFunction("GetMD5HashString", &Util::GetMD5HashString)
        .staticFunction("UTCNowString", &Util::UTCNowString)
        .staticFunction("SetString", &Util::SetString)
        .staticFunction("GetString", &Util::GetString)
        .staticFunction("Now", &Util::Now)
        .staticFunction("Date2Ticks", &Util::Date2Ticks)
        .staticFunction("GetTimeZoneOffset", &Util::GetTimeZoneOffset)
        .staticFunction("GZipCompressString", &Util::GZipCompressString)
        .staticFunction("GZipDecompressString", &Util::GZipDecompressString)
        .staticFunction("SetNameLength", &Util::SetNameLength)
        .staticFunction("GetCharacterByteLength", &Util::GetCharacterByteLength)
        .staticFunction("GetUTF8CodingCharacterCount", &Util::GetUTF8CodingCharacterCount)
        .staticFunction("CopyToClipboard", &Util::CopyToClipboard)
        .staticFunction("GetLocaleLanguageCode", &Util::GetLocaleLanguageCode);
}

}  // namespace

void RegisterNetBindings(platform::LuaState& lua) {
    RegisterHttp(lua);
    RegisterDownloads(lua);
    RegisterServerClock(lua);
    RegisterUtil(lua);
}
