#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end) throw CommandLineError(option + " needs a number, not \"" + text + "\"");
    return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw CommandLineError(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--headless") {
            line.headless = true;
        } else if (option == "--frames") {
            line.frames = ParseNumber<int64_t>(option, value());
            if (*line.frames < 0) throw CommandLineError("--frames cannot be negative");
        } else if (option == "--dt") {
            line.dt = ParseNumber<float>(option, value());
            if (!std::isfinite(*line.dt) || *line.dt <= 0.0f) throw CommandLineError("--dt needs a positive number of seconds");
        } else if (option == "--screenshot") {
            line.screenshot = value();
        } else if (option == "--data-dir") {
            line.dataDir = value();
        } else if (option == "--server") {
            line.server = value();
            if (!StartsWith(*line.server, "http://") && !StartsWith(*line.server, "https://"))
                throw CommandLineError("--server needs an http:// or https:// address");
        } else if (option == "--help" || option == "-h") {
            line.help = true;
        } else {
            throw CommandLineError("unknown option " + option);
        }
    }
    return line;
}

const char* CommandLine::Usage() {
    return "usage: match3 [--headless] [--frames N] [--dt S] [--screenshot FILE.png] [--data-dir DIR] [--server URL]\n"
           "  --headless          run without a window, sound card or display\n"
           "  --frames N          stop after N frames\n"
           "  --dt S              step every frame by S seconds instead of the measured frame time\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --data-dir DIR      persistent data folder (default: $M3_DATA_DIR or ~/.local/share/match3)\n"
           "  --server URL        base address of the game servers (default: the release servers)\n";
}
