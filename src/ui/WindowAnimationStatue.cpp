/*
 * Relays between scripts and an animated window: Awake hides the content, InitLuaFunction stores
 * the callbacks, and Show and Close start states by name. A missing child, animator or callback
 * makes just that step do nothing.
 */
#include "ui/WindowAnimationStatue.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void WindowAnimationStatue::Awake() {
    _allT = gameObject()->FindChild("all");
    if (platform::GameObject* all = _allT.Get()) all->SetActive(false);
    _animator = GetComponent<platform::Animator>();
}

void WindowAnimationStatue::InitLuaFunction(Callback showOver, Callback hideOver) {
    _luaShowOver = std::move(showOver);
    _luaHideOver = std::move(hideOver);
    _animator = GetComponent<platform::Animator>();
}

void WindowAnimationStatue::Show() {
    // The content is activated before the state starts, so it is there from the first frame.
    if (platform::GameObject* all = _allT.Get()) all->SetActive(true);
    if (platform::Animator* animator = _animator.Get()) animator->Play("start");
}

void WindowAnimationStatue::Close() {
    if (platform::Animator* animator = _animator.Get()) animator->Play("over");
}

void WindowAnimationStatue::ShowOver() {
    if (_luaShowOver) _luaShowOver();
}

void WindowAnimationStatue::HideOver() {
    if (_luaHideOver) _luaHideOver();
}
