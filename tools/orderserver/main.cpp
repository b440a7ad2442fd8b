// The development order server as a program: prints its address and serves until interrupted.
//   orderserver [--port N] [--config FILE] [--cert FILE --key FILE]

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "OrderServer.h"

namespace {

const char* kUsage =
    "usage: orderserver [--port N] [--config FILE] [--cert FILE --key FILE]\n"
    "  --port N        HTTP port on 127.0.0.1 (0, the default: pick a free one)\n"
    "  --config FILE   JSON: {\"catalogue\": [products], \"behaviours\": {\"verify_gorder_id\":\n"
    "                  {\"http\": 500, \"status\": 7, \"delay\": 2000}}}\n"
    "  --cert, --key   serve https with this certificate and key (PEM)\n"
    "Receipts are checked with $M3_STORE_RECEIPT_KEY, else the store stand-in's development key.\n";

}  // namespace

// Bad options, a config that fails to load and a failed bind all arrive as exceptions, and end in
// the usage text and exit status 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    OrderServer::Options options;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // Moves i onto the value, so the loop's own step then passes it: for "--port 8080" i
            // goes from 0 to 1 here and the next option is read at 2.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a value");
                return args[++i];
            };
            if (args[i] == "--port") options.port = std::stoi(value());
            else if (args[i] == "--config") options.configFile = value();
            else if (args[i] == "--cert") options.certFile = value();
            else if (args[i] == "--key") options.keyFile = value();
            else if (args[i] == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            } else throw std::runtime_error("unknown option " + args[i]);
        }
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // Threads inherit the mask, so no server thread takes the signal. It stays pending until
        // sigwait collects it, instead of ending the process before Stop runs.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server thread starts

        OrderServer server(options);
        server.Start();
        std::printf("orderserver %s\n", server.BaseUrl().c_str());
        // Output to a pipe is buffered in full, and the program now blocks; a parent process
        // waiting for the address would not see it without the flush.
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orderserver: %s\n%s", error.what(), kUsage);
        return 2;
    }
}
