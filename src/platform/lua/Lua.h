#pragma once
// The script environment and its binding layer in one include.

#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/lua/LuaError.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaState.h"
