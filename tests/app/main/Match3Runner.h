#pragma once
// Runs the built game executable as a child process: its exit status and what it wrote to stderr
// (the log).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace apptest {

// The extra environment entries come first: lookups take the first match. The log goes to
// logFile (kept for inspection); without one, stderr stays the test's own.
inline std::pair<int, std::string> RunMatch3(std::vector<std::string> arguments, std::vector<std::string> extraEnvironment = {},
                                             const std::filesystem::path& logFile = {}) {
    arguments.insert(arguments.begin(), M3_MATCH3_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : extraEnvironment) envp.push_back(entry.data());
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!logFile.empty()) posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child) return {-1, ""};
    std::string log;
    if (!logFile.empty()) {
        std::ifstream file(logFile, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        log = text.str();
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, log};
}

}  // namespace apptest
