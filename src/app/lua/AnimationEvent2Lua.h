#pragma once
// Forwards the animation events of its object to one script function.

#include <string>

#include "platform/core/Component.h"
#include "platform/lua/LuaFunction.h"

class AnimationEvent2Lua : public platform::Component {
public:
    void SetLuaCallBack(platform::LuaFunction function) { callback_ = std::move(function); }
    // The target of animation events: calls the script function with the event's text.
    void OnAnimationEvent(const std::string& text) const { callback_.tryCall(text); }

protected:
    void OnDestroy() override { callback_.release(); }

private:
    platform::LuaFunction callback_;
};
