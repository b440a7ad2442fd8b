#pragma once
// What the screen scripts need to reach the parts of a template they made: the text, button,
// image, toggle or rect of the object at a path below a root (Lua `ScreenKit.Text(root,
// "Title")`, nil when there is none), a rect's position and size set in one call, and the world
// point under a screen point.

#include <string>

namespace platform {
class LuaState;
}

class ScreenKit {
public:
    static void Bind(platform::LuaState& lua);
};
