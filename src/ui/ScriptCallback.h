#pragma once
// Script functions handed to toolkit components as callbacks; a failure goes to the script log.

#include <functional>

#include "platform/lua/LuaFunction.h"

template <typename... Args>
std::function<void(Args...)> ScriptCallback(const platform::LuaFunction& function) {
    if (!function) return nullptr;
    return [function](Args... args) { function.tryCall(args...); };
}
