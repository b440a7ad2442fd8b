#pragma once

namespace platform {
class LuaState;
}  // namespace platform

// What scripts call of the platform services: logins, ads, notifications, share, the safe area
// and the word filter.
void RegisterServicesBindings(platform::LuaState& lua);
