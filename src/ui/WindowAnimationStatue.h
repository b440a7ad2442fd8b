#pragma once
// An older, simpler window animator: Show reveals the window's content (the child "all") and
// plays the state "start", Close plays "over"; the ends of those animations (or the scripts)
// call ShowOver and HideOver, which relay to the two script functions given by InitLuaFunction.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

class WindowAnimationStatue : public platform::Component {
public:
    using Callback = std::function<void()>;

    void InitLuaFunction(Callback showOver, Callback hideOver);
    void Show();
    void Close();
    void ShowOver();
    void HideOver();

protected:
    void Awake() override;

private:
    Callback _luaShowOver;
    Callback _luaHideOver;
    platform::ObjectRef<platform::Animator> _animator;
    platform::ObjectRef<platform::GameObject> _allT;
};
