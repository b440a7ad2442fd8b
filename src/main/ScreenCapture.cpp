#include "ScreenCapture.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "platform/lua/ClassBinder.h"
#include "platform/render/Renderer.h"

namespace {

struct CaptureState {
    std::optional<std::filesystem::path> folder;
    std::optional<std::string> pending;
    int32_t written = 0;
};

CaptureState& State() {
    static CaptureState state;
    return state;
}

}  // namespace

void ScreenCapture::Install(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::LogError(fmt::format("[screens] cannot make {0}: {1}", folder.string(), error.message()));
    State() = CaptureState{folder, std::nullopt, 0};
}

void ScreenCapture::Uninstall() { State() = CaptureState{}; }

bool ScreenCapture::ValidName(const std::string& screen) {
    return !screen.empty() && screen.size() <= kMaxNameLength && std::all_of(screen.begin(), screen.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

bool ScreenCapture::Save(const std::string& screen) {
    CaptureState& state = State();
    if (!ValidName(screen)) {
        Log::LogError("[screens] refused screen name (letters, digits, '-' and '_', at most 32)");
        return false;
    }
    if (!state.folder) return false;
    if (state.written >= kMaxShots) {
        Log::LogWarning(fmt::format("[screens] {0} screenshots written, no more for {1}", kMaxShots, screen));
        return false;
    }
    state.pending = screen;
    return true;
}

void ScreenCapture::WriteRequested(platform::Renderer& renderer) {
    CaptureState& state = State();
    if (!state.pending || !state.folder) return;
    const std::string name = fmt::format("{0:02}-{1}.png", state.written + 1, *state.pending);
    state.pending.reset();
    const std::filesystem::path file = *state.folder / name;
    try {
        renderer.saveScreenshot(file.string());
    } catch (const std::exception& error) {
        Log::LogError(fmt::format("[screens] {0} not written: {1}", file.string(), error.what()));
        return;
    }
    ++state.written;
    Log::LogInfo(fmt::format("[screens] screenshot written to {0}", file.string()));
}

int32_t ScreenCapture::Written() { return State().written; }

bool ScreenCapture::Writing() { return State().folder.has_value(); }

void ScreenCapture::Bind(platform::LuaState& lua) {
    platform::ClassBinder<ScreenCapture>(lua, "ScreenCapture")
        .staticFunction("Save", &ScreenCapture::Save)
        .staticProperty("Written", &ScreenCapture::Written)
        .staticProperty("Writing", &ScreenCapture::Writing);
}
