// The game executable takes the base address of its servers from --server and logs it once.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/net/NetTestSupport.h"

extern char** environ;

namespace {

TEST(ServerOptionTest, TheChosenServerIsLoggedOnceWithoutCredentials) {
    apptest::TempDir dir;
    const std::string log = (dir.path() / "stderr.txt").string();
    std::vector<std::string> arguments = {M3_MATCH3_EXECUTABLE, "--headless", "--frames", "3", "--data-dir",
                                          (dir.path() / "data").string(), "--server",
                                          "http://player:secret@127.0.0.1:9/api?device=abc"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string output = nettest::ReadAll(log);
    const std::string line = "[I] [Http] game servers at http://127.0.0.1:9/api";
    const auto first = output.find(line);
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find(line, first + 1), std::string::npos);
    EXPECT_EQ(output.find("secret"), std::string::npos);
    EXPECT_EQ(output.find("device=abc"), std::string::npos);
}

}  // namespace
