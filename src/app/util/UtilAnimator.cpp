// The animator helpers of Util: the play-once routine and the state-name hashes.

#include <unordered_map>

#include "app/root/GameApp.h"
#include "app/root/GlobalTaskHost.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"

namespace {

bool Usable(const platform::ObjectRef<platform::Animator>& animator) {
    // The order matters: IsAlive must pass before the reference is dereferenced.
    return animator.IsAlive() && animator->isActiveAndEnabled();
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references to the caller's strings would dangle after the first wait.
platform::Routine PlaySingleAnimRoutine(platform::ObjectRef<platform::Animator> animator, std::string stateName,
                                        std::function<void()> complete, float delay) {
    // Capturing by reference holds across waits, since complete lives in the coroutine's own
    // frame.
    const auto finish = [&complete] {
        if (complete) complete();
    };
    if (delay > 0.0f) co_await platform::WaitForSeconds{delay};
    if (!animator.IsAlive()) {
        Log::LogError("error play single animation animator not found!");
        finish();
        co_return;
    }
    const int32_t target = Util::GetOrCreateStateHash(stateName);
    // An inactive animator gets one frame to become active. If it is still inactive, the loop
    // below stops at its first test and complete is called straight away.
    if (!animator->isActiveAndEnabled()) {
        co_await platform::NextFrame{};
        if (!animator.IsAlive()) co_return;
    }
    animator->Play(stateName, 0.0f);
    bool seen = false;
    bool done = false;
    // Ends with the animator at the latest: every pass waits a frame and tests that it still plays.
    while (true) {
        if (done || !Usable(animator)) break;
        if (animator->IsInTransition()) {
            co_await platform::NextFrame{};
            continue;
        }
        co_await platform::NextFrame{};
        if (!Usable(animator)) break;
        const bool same = Util::GetOrCreateStateHash(animator->currentStateName()) == target;
        const bool finished = animator->normalizedTime() >= 1.0f;
        // Stays true once the target state has been observed. Until then the animator may still
        // report the state it was in before Play, which must not count as a takeover.
        seen = seen || same;
        // Done when the target has run to its end, or when another state has replaced it and is
        // still running: target seen at 0.4, then a different state at 0.1. A different state
        // already at 1.0 or more is caught by the break below.
        done = seen && ((same && finished) || (!same && !finished));
        co_await platform::EndOfFrame{};
        if (seen && !done && finished) break;  // another state ran to its end
    }
    finish();
}

}  // namespace

bool Util::IsAnimatorInPlaying(platform::Animator* animator) {
    if (!animator) return false;
    const float time = animator->normalizedTime();
    return time > 0.0f && time < 1.0f;
}

void Util::PlaySingleAnim(platform::Animator* animator, const std::string& stateName, std::function<void()> complete,
                          float delay) {
    if (!animator || stateName.empty()) return;
    TaskHost()->StartRoutine(PlaySingleAnimRoutine(animator, stateName, std::move(complete), delay));
}

int32_t Util::GetOrCreateStateHash(const std::string& stateName) {
    static std::unordered_map<std::string, int32_t> hashes;
    const auto found = hashes.find(stateName);
    if (found != hashes.end()) return found->second;
    // Unsigned arithmetic wraps modulo 2^32, as FNV-1a requires; the cast then keeps the same
    // bits, so about half the hashes are negative.
    uint32_t hash = 2166136261u;  // FNV-1a
    // Reading bytes as unsigned char gives non-ASCII names the same hash whether or not char is
    // signed.
    for (const unsigned char c : stateName) hash = (hash ^ c) * 16777619u;
    return hashes.emplace(stateName, static_cast<int32_t>(hash)).first->second;
}

platform::Component* Util::TaskHost() {
    // Asked at each call, so the app root's host takes over from the fallback as soon as it
    // exists.
    if (::GlobalTaskHost* host = GameApp::App().GlobalTaskHost()) return host;
    static platform::ObjectRef<::GlobalTaskHost> own;
    // Also true after the fallback host was destroyed, in which case a new one is made instead of
    // returning a dead component.
    if (!own.IsAlive()) {
        platform::GameObject* object = platform::GameObject::Create("TaskHost");
        platform::GameObject::DontDestroyOnLoad(object);
        own = object->AddComponent<::GlobalTaskHost>();
    }
    return own.Get();
}
