#pragma once
// A script state whose log lines are kept for the test to read.

#include <string>
#include <vector>

#include "platform/lua/Lua.h"

namespace platform::testing {

struct LoggedLuaState {
    struct Line {
        LuaLogLevel level;
        std::string text;
    };

    LoggedLuaState() {
        lua.setLogSink([this](LuaLogLevel level, const std::string& text) { lines.push_back({level, text}); });
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> found;
        for (const Line& line : lines)
            if (line.level == LuaLogLevel::Error) found.push_back(line.text);
        return found;
    }

    // The value of a Lua expression.
    template <typename V>
    V eval(const std::string& expression) {
        lua.run("__result = " + expression);
        return lua.getGlobal<V>("__result");
    }

    LuaState lua;
    std::vector<Line> lines;
};

}  // namespace platform::testing
