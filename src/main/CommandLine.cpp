/*
 * Turns the program's arguments into a CommandLine in one walk from left to right. A flag sets its
 * field; an option with a value takes the next argument too, and most values are parsed or checked
 * on the spot. The first bad argument ends the walk with a CommandLineError, so a caller never
 * gets a half-filled result. An option given twice keeps its last value. Help is recorded like the
 * other flags, and nothing is printed here.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/net/websocket/WebSocketClient.h"

namespace {

// Reads the whole text as one number of type T, whatever the locale. Leading spaces and a plus
// sign are refused, as std::from_chars takes neither.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: for "12x" from_chars reports success with 12 and leaves rest at the
    // x, while an empty text or a number too large for T sets error.
    if (error != std::errc() || rest != end) throw CommandLineError(option + " needs a number, not \"" + text + "\"");
    return value;
}

// substr stops at the end of a shorter text, which then simply compares unequal. Case counts.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "http://" or "https://" followed by a host (what comes before any port, path or query).
bool HasHost(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!StartsWith(address, scheme)) continue;
        const std::string_view rest = address.substr(scheme.size());
        const std::string_view host = rest.substr(0, rest.find_first_of(":/?#"));
        return !host.empty();
    }
    return false;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Moves i on to the value, so the loop's own step then lands on the next option. The value
        // is taken even if it begins with a dash, which is how "--frames -5" reaches its range
        // check. The option reference was bound before the move and still names the option in
        // later messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw CommandLineError(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--headless") {
            line.headless = true;
        } else if (option == "--frames") {
            line.frames = ParseNumber<int64_t>(option, value());
            // Zero passes and stays distinct from an absent option, which leaves frames empty.
            if (*line.frames < 0) throw CommandLineError("--frames cannot be negative");
        } else if (option == "--dt") {
            line.dt = ParseNumber<float>(option, value());
            // from_chars also reads "inf" and "nan". A nan would slip past the comparison with
            // zero, so isfinite has to catch it.
            if (!std::isfinite(*line.dt) || *line.dt <= 0.0f) throw CommandLineError("--dt needs a positive number of seconds");
        } else if (option == "--screenshot") {
            line.screenshot = value();
        } else if (option == "--data-dir") {
            line.dataDir = value();
            if (line.dataDir->empty()) throw CommandLineError("--data-dir needs a folder, not an empty name");
        } else if (option == "--server") {
            line.server = value();
            if (!HasHost(*line.server)) throw CommandLineError("--server needs an http:// or https:// address with a host");
        } else if (option == "--order-server") {
            line.orderServer = value();
            if (!HasHost(*line.orderServer))
                throw CommandLineError("--order-server needs an http:// or https:// address with a host");
        } else if (option == "--clan-server") {
            line.clanServer = value();
            // The parsed url serves only this check, and its host is looked at only once Parse has
            // succeeded; the field keeps the text as typed.
            if (platform::net::WebSocketUrl url; !platform::net::WebSocketUrl::Parse(*line.clanServer, url) || url.host.empty())
                throw CommandLineError("--clan-server needs a wss:// address with a host");
        } else if (option == "--clan-ca") {
            line.clanCa = value();
            if (line.clanCa->empty()) throw CommandLineError("--clan-ca needs a file, not an empty name");
        } else if (option == "--screens") {
            line.screens = value();
            if (line.screens->empty()) throw CommandLineError("--screens needs a folder, not an empty name");
        } else if (option == "--frame-stats") {
            line.frameStats = true;
        } else if (option == "--agree-privacy") {
            line.agreePrivacy = true;
        } else if (option == "--ask-real-name") {
            line.askRealName = true;
        } else if (option == "--self-play") {
            line.selfPlay = true;
        } else if (option == "--debug-labels") {
            line.debugLabels = true;
        } else if (option == "--help" || option == "-h") {
            line.help = true;
        } else {
            throw CommandLineError("unknown option " + option);
        }
    }
    return line;
}

// Kept by hand beside Parse: a new option needs its branch there and its lines here.
const char* CommandLine::Usage() {
    return "usage: match3 [--headless] [--frames N] [--dt S] [--screenshot FILE.png] [--data-dir DIR] [--server URL]\n"
           "             [--order-server URL] [--clan-server URL] [--clan-ca FILE] [--screens DIR] [--frame-stats]\n"
           "             [--agree-privacy] [--ask-real-name] [--debug-labels] [--self-play]\n"
           "  --headless          run without a window, sound card or display\n"
           "  --frames N          stop after N frames (without it a headless run is paced at the frame rate)\n"
           "  --dt S              step every frame by S seconds instead of the measured frame time\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --data-dir DIR      persistent data folder (default: $M3_DATA_DIR or ~/.local/share/match3)\n"
           "  --server URL        base address of the game servers (default: the release servers)\n"
           "  --order-server URL  base address of the shop's order server (default: none, the shop says so)\n"
           "  --clan-server URL   wss:// address of the clan server (default: none, the clan screen says so)\n"
           "  --clan-ca FILE      certificate authority of a clan server on this machine (wss://localhost only)\n"
           "  --screens DIR       write one screenshot per screen the scripts name, as DIR/NN-<screen>.png\n"
           "  --frame-stats       log the CPU time of the battle frames and the time to the first one\n"
           "  --agree-privacy     record the player's agreement to the privacy policy (unattended runs)\n"
           "  --ask-real-name     the anti-addiction stand-in asks for the player's real name\n"
           "  --debug-labels      placeholder animations print their names over the board\n"
           "  --self-play         in a window too, the screens walk the road by themselves (demos, timings)\n";
}
