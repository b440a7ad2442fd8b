// The development server as a program: prints its addresses and serves until interrupted.
//   devserver [--port N] [--ntp-port N|none] [--config FILE] [--res DIR] [--no-range]
//             [--cert FILE --key FILE]

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "DevServer.h"

namespace {

const char* kUsage =
    "usage: devserver [--port N] [--ntp-port N|none] [--config FILE] [--res DIR] [--no-range] [--cert FILE --key FILE]\n"
    "  --port N        HTTP port on 127.0.0.1 (0, the default: pick a free one)\n"
    "  --ntp-port N    UDP port of the time server (0, the default: pick one; none: no time server)\n"
    "  --config FILE   JSON with the update-check reply, delays, statuses, range switch and time answer\n"
    "  --res DIR       folder served under /res/ (res_manifest and the resource files)\n"
    "  --packs DIR     folder served under /dlc/ (<alias>/<version>/ with the pack's files)\n"
    "  --no-range      answer every GET with the whole file, ignoring Range\n"
    "  --cert, --key   serve https with this certificate and key (PEM)\n";

}  // namespace

// Options are applied in order, so a repeated one takes its last value. Bad options and failures
// while the server starts both reach the catch below and exit with 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    DevServer::Options options;
    bool noRange = false;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // Steps the loop's own index forward, so the value is not read as an option
            // afterwards: for "--port 8080" it returns "8080" and the loop goes on behind it. An
            // option at the end of the list throws.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a value");
                return args[++i];
            };
            if (args[i] == "--port") options.port = std::stoi(value());
            else if (args[i] == "--ntp-port") {
                const std::string& port = value();
                // An empty optional means no time server, while 0 asks for a free port. Text that
                // is not a number makes std::stoi throw.
                options.ntpPort = port == "none" ? std::nullopt : std::optional<int>(std::stoi(port));
            } else if (args[i] == "--config") options.configFile = value();
            else if (args[i] == "--res") options.resourceDir = value();
            else if (args[i] == "--packs") options.packDir = value();
            else if (args[i] == "--cert") options.certFile = value();
            else if (args[i] == "--key") options.keyFile = value();
            else if (args[i] == "--no-range") noRange = true;
            else if (args[i] == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            } else throw std::runtime_error("unknown option " + args[i]);
        }
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // New threads inherit this mask. Without it a signal could be delivered to a server thread
        // and end the process before sigwait sees it.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server threads start

        DevServer server(options);
        // Set before Start, so the first request already meets the switch.
        if (noRange) server.SetRangeSupport(false);
        server.Start();
        // Printed after Start, because a port given as 0 has no number until the server has picked
        // one.
        std::printf("devserver %s\n", server.BaseUrl().c_str());
        if (options.ntpPort) std::printf("ntp udp 127.0.0.1:%d\n", server.ntpPort());
        // Output to a pipe is buffered, and the process now blocks. Without the flush a program
        // that started it would wait for the address.
        std::fflush(stdout);
        int received = 0;
        // Blocks the main thread until SIGINT or SIGTERM arrives. The stop then runs as ordinary
        // code, free of the limits on signal handlers.
        sigwait(&signals, &received);
        server.Stop();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "devserver: %s\n%s", error.what(), kUsage);
        return 2;
    }
}
