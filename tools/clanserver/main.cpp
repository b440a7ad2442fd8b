// The development clan server: makes a test CA and a certificate for "localhost", writes the
// CA certificate where the client can be told to trust it, and serves until interrupted.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "ClanServer.h"

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main(int argc, char** argv) {
    const std::string caFile = argc > 1 ? argv[1] : "clanserver-ca.pem";
    const uint16_t port = argc > 2 ? static_cast<uint16_t>(std::atoi(argv[2])) : 0;
    clanserver::TestAuthority authority;
    authority.WriteCaFile(caFile);
    clanserver::ClanServer::Options options;
    options.port = port;
    if (const char* secret = std::getenv("M3_CLAN_TOKEN_SECRET")) options.tokenSecret = secret;
    clanserver::ClanServer server(authority.Issue({"localhost"}), options);
    std::cout << "clan server on wss://localhost:" << server.Port() << "/ (CA: " << caFile << ")" << std::endl;
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
