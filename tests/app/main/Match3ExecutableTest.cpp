/*
 * Starts the built game as a child process and judges it from outside, by its exit status and the
 * screenshot it writes. The runs that should succeed get a temporary data folder, so they neither
 * read nor change a player's progress. Exit status 0 means a normal run and 2 means refused
 * arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/main/Match3Runner.h"
#include "platform/render/Texture.h"

namespace {

// Keeps only the exit status. No log file is passed, so the child's log goes to the test's own
// stderr. A child that cannot be started or is killed by a signal gives -1, which matches neither
// 0 nor 2.
int RunMatch3(std::vector<std::string> arguments, std::vector<std::string> extraEnvironment = {}) {
    return apptest::RunMatch3(std::move(arguments), std::move(extraEnvironment)).first;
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
    // The rows cover a value that is no number, wrong schemes, addresses without a host, an
    // unknown option, and values that are empty or left out.
    const std::vector<std::vector<std::string>> refused = {
        {"--frames", "many"}, {"--server", "file:///etc/passwd"}, {"--unknown"},    {"--data-dir", ""},
        {"--server", "http://"}, {"--server", "https://:8080/x"},   {"--data-dir"},
        {"--order-server", "ftp://127.0.0.1"}, {"--screens", ""},
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " '" + arguments.back() + "'" : ""));
        EXPECT_EQ(RunMatch3(arguments), 2);
    }
}

}  // namespace
