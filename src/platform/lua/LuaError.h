#pragma once
// Errors of the script environment: a failed chunk or script call (the message carries the Lua
// traceback), a failed conversion between Lua and C++ values, or a misuse of the binding.

#include <stdexcept>
#include <string>

namespace platform {

class LuaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace lua_detail {

// A bad argument of a C++ function called from Lua; becomes a Lua error naming the function.
class LuaArgError : public LuaError {
public:
    LuaArgError(int index, const std::string& message) : LuaError(message), index_(index) {}
    int index() const { return index_; }

private:
    int index_;
};

}  // namespace lua_detail
}  // namespace platform
