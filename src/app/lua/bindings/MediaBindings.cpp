/*
 * Makes the key-value store, the audio manager and the background video controller usable from
 * Lua. RegisterMediaBindings runs one register function for each area. Members are bound directly
 * where the C++ signature suits a script, and through lambdas where an argument may be left out,
 * an overload must be chosen or a limit applied. Video events take a longer path: reading one
 * gives a small value naming the controller and the event, and its Add and Remove share a
 * per-thread list that ties each Lua function to the id under which the event knows it.
 */
#include "app/lua/bindings/AppBindings.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "app/storage/MMKV.h"
#include "app/video/BackgroudVideoController.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaFunction.h"
#include "platform/render/components/Camera.h"

namespace {

// A sound named by its playlist id or by its clip name: scripts call one PlaySFX with either.
using IdOrName = std::variant<int32_t, std::string>;

}  // namespace

// The specialization stands at global scope because one for platform::Stack cannot be declared
// inside an unnamed namespace. It must also come before the first binding with an IdOrName
// parameter, which would otherwise use the general template.
template <>
struct platform::Stack<IdOrName> {
    static IdOrName get(lua_State* L, int index) {
        // The actual Lua type decides, not whether the value could be converted: 12 is taken as an
        // id, while "12" stays a clip name, though lua_isnumber would accept both. Whatever is not
        // a number goes to the string reader.
        if (lua_type(L, index) == LUA_TNUMBER) return Stack<int32_t>::get(L, index);
        return Stack<std::string>::get(L, index);
    }
};

namespace {

using Key = MMKV::Key;
using OptionalText = std::optional<std::string>;

// One of the controller's three events as scripts see it: controller.OnPrepared:Add(f) and
// :Remove(f) with the same function. A handler ends with its controller.
struct VideoScriptEvent {
    using Event = platform::Event<> BackgroudVideoController::*;
    // A script can keep an event value longer than the controller lives, so code that uses this
    // reference calls Get() and checks for null first.
    platform::ObjectRef<BackgroudVideoController> controller;
    // The pointer to member selects the event, so one bound type serves all three, and two values
    // can be compared to see whether they mean the same event.
    Event event = nullptr;
};

// One record for each Add that went through. The event removes by id while a script knows only its
// function, so the record links the two.
struct VideoScriptHandler {
    platform::ObjectRef<BackgroudVideoController> controller;
    VideoScriptEvent::Event event;
    platform::LuaFunction function;
    uint64_t id;
};

// Built on first use in each thread. A handler added on one thread can be found for removal only
// on that thread, while Lua states run on the same thread share one list.
std::vector<VideoScriptHandler>& VideoScriptHandlers() {
    static thread_local std::vector<VideoScriptHandler> handlers;
    return handlers;
}

// Adding the same function twice is not filtered out: it makes two subscriptions and two records,
// and each needs a Remove of its own.
void AddVideoHandler(const VideoScriptEvent& target, platform::LuaFunction function) {
    BackgroudVideoController* controller = target.controller.Get();
    if (!controller || !function) return;
    auto& handlers = VideoScriptHandlers();
    // Records of controllers that are gone are dropped here, on the next Add, so the list does not
    // keep growing as controllers come and go.
    std::erase_if(handlers, [](const VideoScriptHandler& h) { return !h.controller; });
    // The lambda takes its own copy of the function because the event keeps it after this call
    // returns. The copy has to be made before the function is moved into the record below.
    const uint64_t id = (controller->*target.event).Add([function] { function.tryCall(); });
    handlers.push_back({target.controller, target.event, std::move(function), id});
}

// Searches from the newest record back and removes one match. After Add(f), Add(g), Add(f), a
// Remove(f) takes away the third and leaves f and g in place. With no match nothing happens.
void RemoveVideoHandler(const VideoScriptEvent& target, const platform::LuaFunction& function) {
    auto& handlers = VideoScriptHandlers();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        // Controller, event and function must all agree, since one function may serve several
        // events or several controllers.
        if (!(it->controller == target.controller) || it->event != target.event || !it->function.refersTo(function)) continue;
        // The id is passed to the very event that issued it. If the controller is gone there is
        // nothing left to unsubscribe from, and only the record is erased.
        if (BackgroudVideoController* controller = target.controller.Get()) (controller->*target.event).Remove(it->id);
        // A reverse iterator's base() points one past its element, so it is advanced once first:
        // with three records and a match at index 2, it.base() is the end and next(it).base() is
        // index 2. The erase invalidates the iterators, hence the return straight after it.
        handlers.erase(std::next(it).base());
        return;
    }
}

void RegisterKeyValueStore(platform::LuaState& lua) {
    platform::ClassBinder<MMKVImpl>(lua, "MMKVImpl")
        .property("MMKVmmapID", &MMKVImpl::MMKVmmapID)
        .method("mmkvWithID",
                [](MMKVImpl& self, const std::string& id, const OptionalText& key, const OptionalText& path) {
                    // The path is tested first: testing the key first would lose the path when a
                    // script gives both. A path without a key still needs the three-argument
                    // overload, so the key's place is filled.
                    if (path) return self.mmkvWithID(id, key.value_or(""), *path);
                    if (key) return self.mmkvWithID(id, *key);
                    return self.mmkvWithID(id);
                })
        .method("GetBool", &MMKVImpl::GetBool)
        .method("GetInt", &MMKVImpl::GetInt)
        .method("GetFloat", &MMKVImpl::GetFloat)
        .method("GetDouble", &MMKVImpl::GetDouble)
        .method("GetString", &MMKVImpl::GetString)
        .method("SetBool", &MMKVImpl::SetBool)
        .method("SetInt", &MMKVImpl::SetInt)
        .method("SetFloat", &MMKVImpl::SetFloat)
        .method("SetDouble", &MMKVImpl::SetDouble)
        .method("SetString", &MMKVImpl::SetString)
        .method("HasKey", &MMKVImpl::HasKey)
        .method("RemoveKey", &MMKVImpl::RemoveKey)
        .method("ClearAll", &MMKVImpl::ClearAll)
        .method("Sync", &MMKVImpl::Sync)
        .method("Close", &MMKVImpl::Close)
        .method("GetCount", &MMKVImpl::GetCount)
        .method("GetFileSize", &MMKVImpl::GetFileSize)
        .method("GetActualSize", &MMKVImpl::GetActualSize);

    // Pointers to functions carry no default arguments, so the getters are wrapped to let scripts
    // leave the default out: GetInt(k) then asks with 0 and GetBool(k) with false. GetString
    // instead hands the optional on, so MMKV can tell a missing default from a given one.
    platform::ClassBinder<MMKV>(lua, "MMKV")
        .staticFunction("Init", &MMKV::Init)
        .staticFunction("Close", &MMKV::Close)
        .staticFunction("GetBool", [](const Key& k, std::optional<bool> d) { return MMKV::GetBool(k, d.value_or(false)); })
        .staticFunction("GetInt", [](const Key& k, std::optional<int32_t> d) { return MMKV::GetInt(k, d.value_or(0)); })
        .staticFunction("GetFloat", [](const Key& k, std::optional<float> d) { return MMKV::GetFloat(k, d.value_or(0.0f)); })
        .staticFunction("GetDouble", [](const Key& k, std::optional<double> d) { return MMKV::GetDouble(k, d.value_or(0.0)); })
        .staticFunction("GetString", [](const Key& k, const OptionalText& d) { return MMKV::GetString(k, d); })
        .staticFunction("SetBool", &MMKV::SetBool)
        .staticFunction("SetInt", &MMKV::SetInt)
        .staticFunction("SetFloat", &MMKV::SetFloat)
        .staticFunction("SetDouble", &MMKV::SetDouble)
        .staticFunction("SetString", &MMKV::SetString)
        .staticFunction("HasKey", &MMKV::HasKey)
        .staticFunction("RemoveKey", &MMKV::RemoveKey)
        .staticFunction("ClearAll", &MMKV::ClearAll)
        .staticFunction("Sync", &MMKV::Sync)
        .staticFunction("GetCount", &MMKV::GetCount)
        .staticFunction("GetFileSize", &MMKV::GetFileSize)
        .staticFunction("GetActualSize", &MMKV::GetActualSize)
        .staticProperty("MMKVImpl", [] { return MMKV::MMKVImpl(); },
                        [](std::shared_ptr<MMKVImpl> impl) { MMKV::SetMMKVImpl(std::move(impl)); })
        .staticProperty("IsInitialized", &MMKV::IsInitialized)
        .staticProperty("IsClosed", &MMKV::IsClosed);
}

// The longest clip list a script may hand to one sequence: each clip takes a player of its own.
constexpr std::size_t kMaxSequenceClips = 64;

void RegisterAudio(platform::LuaState& lua) {
    using A = AudioManager;
    platform::ClassBinder<A>(lua, "AudioManager")
        .base<platform::Component>()
        .staticProperty("Instance", [] { return A::Instance(); })
        .property("PoolCount", [](const A& a) { return a.PoolCount; })
        .property("COMMON_INTERVAL", [](const A& a) { return a.COMMON_INTERVAL; })
        .property("MusicVolume", &A::MusicVolume, &A::SetMusicVolume)
        .property("IsMusicOn", &A::IsMusicOn, &A::SetIsMusicOn)
        .property("SoundVolume", &A::SoundVolume, &A::SetSoundVolume)
        .property("IsSoundOn", &A::IsSoundOn, &A::SetIsSoundOn)
        .method("PlayBGM", &A::PlayBGM)
        .method("StopBGM", &A::StopBGM)
        .method("PauseBGM", &A::PauseBGM)
        .method("ResumeBGM", &A::ResumeBGM)
        .method("ChangeMusicVolumeTo", &A::ChangeMusicVolumeTo)
        .method("PlaySFX",
                [](A& a, const IdOrName& sound, std::optional<float> delay, std::optional<float> volume, std::optional<bool> loop) {
                    // The generic lambda is compiled once for int32_t and once for std::string, so
                    // each calls its own PlaySFX overload. PlaySFX("hit") arrives as ("hit", 0,
                    // -1, false).
                    std::visit([&](const auto& s) { a.PlaySFX(s, delay.value_or(0.0f), volume.value_or(-1.0f), loop.value_or(false)); },
                               sound);
                })
        .method("PlaySFXSequence",
                [](A& a, std::vector<std::string> clips, std::optional<bool> loopLastOne) {
                    // Surplus names are dropped without an error. From a list of 70 the first 64
                    // are handed on, and loopLastOne then concerns the 64th clip, not the 70th.
                    if (clips.size() > kMaxSequenceClips) clips.resize(kMaxSequenceClips);
                    a.PlaySFXSequence(clips, loopLastOne.value_or(false));
                })
        .method("StopSFX",
                [](A& a, const IdOrName& sound) { std::visit([&a](const auto& s) { a.StopSFX(s); }, sound); })
        .method("PauseSFX", &A::PauseSFX)
        .method("ResumeSFX", &A::ResumeSFX)
        .method("StopAllSFX", &A::StopAllSFX)
        .method("PauseAllSFX", &A::PauseAllSFX)
        .method("ResumeAllSFX", &A::ResumeAllSFX)
        .method("ChangeSoundVolumeTo", &A::ChangeSoundVolumeTo)
        .method("AsyncLoadClip", &A::AsyncLoadClip)
        .method("LoadClip", &A::LoadClip)
        .method("RemoveFromPlaylist",
                [](A& a, const IdOrName& sound) { std::visit([&a](const auto& s) { a.RemoveFromPlaylist(s); }, sound); })
        .method("EmptyPlaylist", &A::EmptyPlaylist)
        .method("ReleaseClip", &A::ReleaseClip)
        .method("SaveSFXPreferences", &A::SaveSFXPreferences)
        .method("SaveBGMPreferences", &A::SaveBGMPreferences)
        .method("SaveAllPreferences", &A::SaveAllPreferences)
        .method("ClearAllPreferences", &A::ClearAllPreferences)
        .method("ClearUnusedPlayerPoolClips", &A::ClearUnusedPlayerPoolClips);

    platform::ClassBinder<GameApp>(lua, "GameApp").property("AudioMgr", &GameApp::AudioMgr);
}

void RegisterVideo(platform::LuaState& lua) {
    using V = BackgroudVideoController;
    platform::ClassBinder<VideoScriptEvent>(lua, "VideoEvent")
        .method("Add", &AddVideoHandler)
        .method("Remove", &RemoveVideoHandler);
    // Each read of an event property builds a new VideoScriptEvent, so Add and Remove usually work
    // on different values. That is why nothing is stored in the value itself and matching goes by
    // controller, event and function.
    platform::ClassBinder<V>(lua, "BackgroudVideoController")
        .base<platform::Component>()
        .property("OnPrepared", [](V& v) { return VideoScriptEvent{&v, &V::OnPrepared}; })
        .property("OnStartedPlaying", [](V& v) { return VideoScriptEvent{&v, &V::OnStartedPlaying}; })
        .property("OnFinishedPlaying", [](V& v) { return VideoScriptEvent{&v, &V::OnFinishedPlaying}; })
        .property("StartAfterPreparation", &V::StartAfterPreparation)
        .property("Volume", &V::Volume, &V::SetVolume)
        .method("SetCameraRenderMode", &V::SetCameraRenderMode)
        .method("PrepareForUrl", &V::PrepareForUrl)
        .method("Play", &V::Play)
        .method("Pause", &V::Pause)
        .method("Stop", &V::Stop)
        .method("SetPlaybackSpeed", &V::SetPlaybackSpeed)
        .method("Seek", &V::Seek)
        .method("Duration", &V::Duration)
        .method("Time", &V::Time)
        .method("NormalizedTime", &V::NormalizedTime)
        .method("IsPrepared", &V::IsPrepared)
        .method("IsPlaying", &V::IsPlaying)
        .method("GetVideoInfos", &V::GetVideoInfos);
}

}  // namespace

void RegisterMediaBindings(platform::LuaState& lua) {
    RegisterKeyValueStore(lua);
    RegisterAudio(lua);
    RegisterVideo(lua);
}
