#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "platform/render/Texture.h"

extern char** environ;

namespace {

// Runs the game executable with the arguments (and extra environment entries) and returns its
// exit status.
int RunMatch3(std::vector<std::string> arguments, std::vector<std::string> extraEnvironment = {}) {
    arguments.insert(arguments.begin(), M3_MATCH3_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;  // the extra entries first: lookups take the first match
    for (auto& entry : extraEnvironment) envp.push_back(entry.data());
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Match3ExecutableTest, HeadlessRunWritesAScreenshotOfTheStartScene) {
    apptest::TempDir dir;
    const auto screenshot = dir.path() / "start.png";
    ASSERT_EQ(RunMatch3({"--headless", "--frames", "2", "--screenshot", screenshot.string(), "--data-dir",
                         (dir.path() / "data").string()}),
              0);

    ASSERT_TRUE(std::filesystem::exists(screenshot));
    std::ifstream file(screenshot, std::ios::binary);
    std::string signature(8, '\0');
    file.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    const auto image = platform::Texture::loadFile(screenshot.string());
    EXPECT_EQ(image->width(), 1280);
    EXPECT_EQ(image->height(), 720);
    // Not a blank frame: the logo sits in the middle on the camera's background.
    const auto centre = image->pixel(640, 300);
    const auto corner = image->pixel(5, 5);
    EXPECT_FALSE(centre.r == corner.r && centre.g == corner.g && centre.b == corner.b);
}

// The window path, on SDL's display-less video driver.
TEST(Match3ExecutableTest, WindowedRunStartsAndStops) {
    apptest::TempDir dir;
    EXPECT_EQ(RunMatch3({"--frames", "3", "--dt", "0.02", "--data-dir", (dir.path() / "data").string()},
                        {"SDL_VIDEODRIVER=dummy"}),
              0);
}

TEST(Match3ExecutableTest, BadArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {"--frames", "many"}, {"--server", "file:///etc/passwd"}, {"--unknown"},    {"--data-dir", ""},
        {"--server", "http://"}, {"--server", "https://:8080/x"},   {"--data-dir"},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " '" + arguments.back() + "'" : ""));
        EXPECT_EQ(RunMatch3(arguments), 2);
    }
}

}  // namespace
