#pragma once
// The script surface of the carousel, its page dots and the paged scroll view, and their scene
// type names.

namespace platform {
class LuaState;
}

void RegisterCarouselBindings(platform::LuaState& lua);
void RegisterCarouselComponents();
