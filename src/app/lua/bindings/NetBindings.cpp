/*
 * Gives Lua scripts the HTTP calls, the download tasks and their manager, the server clock and a
 * set of general helpers. RegisterNetBindings runs the four register functions in turn, and most
 * entries bind a C++ function directly. Lambdas come in where a result is dropped, a null task
 * must be caught or a script function has to be turned into a delegate. Date-times reach scripts
 * as a read-only value whose fields are computed from the time point on each read.
 */
#include "app/lua/bindings/AppBindings.h"

#include <optional>
#include <string>

#include "app/net/DownloadMgr.h"
#include "app/net/HTTPHelper.h"
#include "app/net/Http.h"
#include "app/net/ServerTimeManager.h"
#include "app/util/Util.h"
#include "platform/anim/Animator.h"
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
    // The lambdas for GenericGet, GenericPost, Post and Download return nothing, so whatever the
    // helper gives back does not reach the script. HumanReadableFilesize is bound directly and
    // does return its result.
    platform::ClassBinder<HTTPHelper>(lua, "HTTPHelper")
        .staticFunction("GenericGet", [](const std::string& url) { HTTPHelper::GenericGet(url); })
        .staticFunction("GenericPost", [](const std::string& url, const std::string& body) { HTTPHelper::GenericPost(url, body); })
        .staticFunction("Post", [](const std::optional<std::string>& url, const std::optional<std::string>& data) {
            // Both optionals are passed on as they are, so the helper can tell a missing url or
            // data from an empty one.
            HTTPHelper::Post(url, data);
        })
        .staticFunction("Download", [](const std::string& url, const std::string& target) { HTTPHelper::Download(url, target); })
        .staticFunction("HumanReadableFilesize", &HTTPHelper::HumanReadableFilesize);
}

// Scripts subscribe to a task's events by calling them with a function: task:OnComplete(f).
void RegisterDownloads(platform::LuaState& lua) {
    // The subscriptions wrap the function in a delegate that is kept nowhere else, and no matching
    // removal is bound: a script cannot take a handler back through these methods, and subscribing
    // twice gets two calls. MaxRetryCount has only a setter, so scripts can write it but not read
    // it here.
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
    // RemoveDownload needs a task to refer to, so the shared pointer is checked before it is
    // dereferenced and a null one is ignored.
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
    // The strings are the keys scripts look up at run time. A changed spelling still compiles and
    // shows only when a script reads the field.
    platform::ClassBinder<ServerTimeManager>(lua, "ServerTimeManager")
        .base<platform::Component>()
        .staticProperty("Instance", [] { return ServerTimeManager::Instance(); })
        .property("CurrrentTimeStamp", &ServerTimeManager::CurrrentTimeStamp)
        .property("DayNumber", &ServerTimeManager::DayNumber)
        .property("IsTimeAvailable", &ServerTimeManager::IsTimeAvailable)
        .method("ReqestServerTime", &ServerTimeManager::ReqestServerTime);
}

// A date-time without a time zone, as its calendar fields.
int32_t DateField(const UtilDateTime& time, int32_t field) {
    namespace chrono = std::chrono;
    // Flooring rather than truncating matters before 1970: one second before the epoch must fall
    // on day -1, 1969-12-31, while truncation toward zero would give 1970-01-01 and a negative
    // time of day.
    const auto day = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date(day);
    // Thanks to the floor above, the remainder lies from zero up to just under 24 hours. For 90061
    // seconds the day is 1970-01-02 and the remaining 3661 seconds read 01:01:01. Fractions of a
    // second are cut off.
    const chrono::hh_mm_ss clock(chrono::floor<chrono::seconds>(time - day));
    // The numbers must match those passed in RegisterUtilValues. Seconds are the default, so 5 and
    // every number outside 0 to 4 give the seconds.
    switch (field) {
        case 0: return static_cast<int32_t>(date.year());
        // chrono's month and day convert only to unsigned, hence the double cast. Months count
        // from 1, so January is 1.
        case 1: return static_cast<int32_t>(static_cast<unsigned>(date.month()));
        case 2: return static_cast<int32_t>(static_cast<unsigned>(date.day()));
        case 3: return static_cast<int32_t>(clock.hours().count());
        case 4: return static_cast<int32_t>(clock.minutes().count());
        default: return static_cast<int32_t>(clock.seconds().count());
    }
}

// The value types the helpers take and give; another subsystem may have registered them first.
void RegisterUtilValues(platform::LuaState& lua) {
    // This and the Animator check below allow for types that another subsystem has already
    // registered.
    RegisterVectorValues(lua);
    // Animator gets no members here, only its name and its base, which lets scripts hold one and
    // hand it to the helpers. If the type is already known, that registration is left as it is.
    if (!lua.types().find<platform::Animator>()) platform::ClassBinder<platform::Animator>(lua, "Animator").base<platform::Component>();
    // No setters or constructor are bound, so a script can read a date-time but not build or
    // change one. Each property passes its own field number to DateField.
    platform::ClassBinder<UtilDateTime>(lua, "Util.DateTime")
        .property("Year", [](const UtilDateTime& t) { return DateField(t, 0); })
        .property("Month", [](const UtilDateTime& t) { return DateField(t, 1); })
        .property("Day", [](const UtilDateTime& t) { return DateField(t, 2); })
        .property("Hour", [](const UtilDateTime& t) { return DateField(t, 3); })
        .property("Minute", [](const UtilDateTime& t) { return DateField(t, 4); })
        .property("Second", [](const UtilDateTime& t) { return DateField(t, 5); });
}

// The helpers scripts call; the time helpers answer seconds since 1970.
void RegisterUtil(platform::LuaState& lua) {
    // Run first so that the value types are registered by the time the functions using them are
    // bound.
    RegisterUtilValues(lua);
    // Binding by address works while each name has a single overload, and it carries no default
    // arguments over. A helper that gains an overload or an optional argument needs a lambda here.
    platform::ClassBinder<Util>(lua, "Util")
        .staticFunction("EvaluteBezierCurve", &Util::EvaluteBezierCurve)
        .staticFunction("FromTimestamp", &Util::FromTimestamp)
        .staticFunction("IsAnimatorInPlaying", &Util::IsAnimatorInPlaying)
        .staticFunction("PlaySingleAnim", &Util::PlaySingleAnim)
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
