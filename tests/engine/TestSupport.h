#pragma once
// Helpers shared by the engine tests.

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// Engine state that is class-wide (tuning settings, board size, random streams) is per thread, so
// a fresh thread starts from the built-in defaults. A test body run on one sees none of what
// earlier tests of this process have loaded; a failure or exception inside it reaches the test.
template <typename Body>
void onFreshThread(Body body) {
    std::exception_ptr failure;
    std::thread([&] {
        try {
            body();
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure) std::rethrow_exception(failure);
}

// The whole file as bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
