#pragma once
// The game executable's command line.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;                // headless render and input back ends, no display
    std::optional<int64_t> frames;        // stop after this many frames
    std::optional<float> dt;              // fixed frame time in seconds
    std::optional<std::string> screenshot;  // PNG of the last frame
    std::optional<std::string> dataDir;
    std::optional<std::string> server;    // base address of the game servers
    std::optional<std::string> orderServer;  // base address of the shop's order server
    std::optional<std::string> clanServer;   // wss:// address of the clan server
    std::optional<std::string> clanCa;       // the clan server's test authority (loopback only)
    std::optional<std::string> screens;   // folder of the per-screen screenshots
    bool frameStats = false;              // log the battle frames' CPU time and the time to the first one
    bool agreePrivacy = false;            // the player's consent, given on the command line
    bool askRealName = false;             // the anti-addiction stand-in asks for the player's real name
    bool debugLabels = false;             // placeholder skeletons print their animation names
    bool selfPlay = false;                // in a window too, the screens walk the road by themselves
    bool help = false;

    // Throws CommandLineError for an unknown option or a bad value.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
