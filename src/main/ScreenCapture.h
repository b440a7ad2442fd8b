#pragma once
// One screenshot per screen of a run: a script names the screen it shows (Lua
// `ScreenCapture.Save("start")`), and once that frame is drawn it is written as
// "<folder>/NN-<screen>.png", NN counting the run's screenshots from 01. Without a folder
// (no --screens) the requests are ignored, so the scripts ask on every run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class LuaState;
class Renderer;
}  // namespace platform

class ScreenCapture {
public:
    static constexpr int32_t kMaxShots = 99;         // two digits of order
    static constexpr std::size_t kMaxNameLength = 32;

    // The folder is created; the count starts again.
    static void Install(const std::filesystem::path& folder);
    static void Uninstall();
    // Asks for the next drawn frame under the screen's name (letters, digits, '-' and '_').
    // False, with a log line, when the name is refused or the run has written its last shot.
    static bool Save(const std::string& screen);
    // After a frame is drawn: writes the asked-for shot, if any, and logs where it went.
    static void WriteRequested(platform::Renderer& renderer);
    static int32_t Written();
    // Whether this run writes screenshots at all (a folder is installed).
    static bool Writing();

    static void Bind(platform::LuaState& lua);

private:
    static bool ValidName(const std::string& screen);
};
