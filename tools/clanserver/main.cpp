// The development clan server as a program: makes a test CA and a certificate for "localhost",
// writes the CA certificate where the client can be told to trust it, prints its address and
// serves until interrupted.
//   clanserver [--port N] [--ca FILE] [--sample]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClanServer.h"

namespace {

// Goes to stdout for --help, and to stderr after the message of any error.
const char* kUsage =
    "usage: clanserver [--port N] [--ca FILE] [--sample]\n"
    "  --port N   websocket port on 127.0.0.1 (0, the default: pick a free one)\n"
    "  --ca FILE  where the test certificate authority is written (default clanserver-ca.pem)\n"
    "  --sample   start with a few sample clans and players to join, rank and chat with, and print\n"
    "             \"login ID TOKEN\": a player the game can log in as; a player joining a clan\n"
    "             brings its members a gift from the leader\n"
    "The token secret comes from M3_CLAN_TOKEN_SECRET when it is set.\n";

// stoi stops at the first character that is not part of the number, so "80x" gives 80 with used 2
// of 3 characters and is refused. Text without a leading number makes stoi itself throw, and main
// catches that as well.
uint16_t portOf(const std::string& text) {
    std::size_t used = 0;
    const int port = std::stoi(text, &used);
    if (used != text.size() || port < 0 || port > 65535) throw std::runtime_error("--port needs a number from 0 to 65535");
    return static_cast<uint16_t>(port);
}

// The player the game logs in as against the sample clans.
constexpr const char* kSamplePlayer = "demo-player";

// The demo's clans: two open ones with members and chat, one that takes applications.
void AddSampleClans(clanserver::ClanServer& server) {
    // The member ids in the clan lists below all come from this table. The markup in one name is
    // passed on as plain characters.
    const struct {
        const char* id;
        const char* name;
        int32_t level;
    } players[] = {{"sample-ada", "Ada", 48}, {"sample-bo", "Bo", 35}, {"sample-cy", "Cy <b>bold</b>", 27},
                   {"sample-dee", "Dee", 61}, {"sample-eli", "Eli", 12}, {"sample-fay", "Fay", 40}};
    for (const auto& p : players) server.AddOfflineUser(p.id, p.name, p.level, "");
    // The boolean is true for the two open clans and false for the one that takes applications.
    server.AddOfflineClan("Sweet Tooth", "We clear levels together.", 1, true, {"sample-ada", "sample-bo", "sample-cy"},
                          {"Welcome to the clan!", "Who needs a life?", "Markup stays as typed: <color=red>red</color>"});
    server.AddOfflineClan("Candy Crew", "Daily players only.", 2, true, {"sample-dee", "sample-eli"}, {"Level 23 is hard."});
    server.AddOfflineClan("Jelly Knights", "Apply and say hello.", 3, false, {"sample-fay"}, {});
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name, so the loop sees options only.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string caFile = "clanserver-ca.pem";
    clanserver::ClanServer::Options options;
    bool sample = false;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // Takes the argument after the current option and advances i, so the loop does not
            // read it as an option. When "--port" comes last, this throws "--port needs a value".
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a value");
                return args[++i];
            };
            if (args[i] == "--port") options.port = portOf(value());
            else if (args[i] == "--ca") caFile = value();
            else if (args[i] == "--sample") {
                sample = true;
                // Options are handed over when the server is constructed, so the gift has to be
                // set here and not in AddSampleClans.
                options.welcomeGiftAward = "gold=50";
            }
            else if (args[i] == "--help") {
                // Returns at once, before a CA file is written or a server started; arguments
                // after --help are not looked at.
                std::fputs(kUsage, stdout);
                return 0;
            } else throw std::runtime_error("unknown option " + args[i]);
        }
        // When the variable is unset, the default in Options stays.
        if (const char* secret = std::getenv("M3_CLAN_TOKEN_SECRET")) options.tokenSecret = secret;
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // New threads inherit this mask. Without it, a signal could reach a server thread and kill
        // the process by default action, and sigwait needs its signals blocked to collect them.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server threads start

        clanserver::TestAuthority authority;
        // Written before the address is printed, so a script that waits for that line finds the CA
        // file in place.
        authority.WriteCaFile(caFile);
        clanserver::ClanServer server(authority.Issue({"localhost"}), options);
        if (sample) AddSampleClans(server);
        std::printf("clanserver wss://localhost:%u/\nca %s\n", static_cast<unsigned>(server.Port()), caFile.c_str());
        if (sample) std::printf("login %s %s\n", kSamplePlayer, server.TokenFor(kSamplePlayer).c_str());
        // Output to a pipe is buffered in full, so without the flush a reader would not see the
        // address while the program sits in sigwait.
        std::fflush(stdout);
        int received = 0;
        // The main thread sleeps here until SIGINT or SIGTERM. Returning then destroys the server
        // before the authority, in reverse order of construction.
        sigwait(&signals, &received);
        return 0;
    } catch (const std::exception& error) {
        // Every failure ends here with exit code 2, including a CA file that cannot be written,
        // not just bad options.
        std::fprintf(stderr, "clanserver: %s\n%s", error.what(), kUsage);
        return 2;
    }
}
