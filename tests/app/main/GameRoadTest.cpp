// The game as a player meets it, run as the built executable: the headless road through the
// screens with a screenshot of each, the progress kept between runs, and the legibility of the
// shipped texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "app/main/Match3Runner.h"
#include "platform/render/Texture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Without a window the screens walk the road by themselves: start, battle, result, start, shop,
// start, then the town, the map, a puzzle and the race (their buttons are tested in-process;
// this run stops after the shop to stay short). Without server addresses the update check is
// skipped quietly and the shop says that its server is not reachable.
TEST(GameRoadTest, TheHeadlessRoadWritesAScreenshotPerScreenAndKeepsTheProgress) {
    apptest::TempDir dir;
    const auto screens = dir.path() / "screens";
    const auto data = (dir.path() / "data").string();
    const auto [status, log] = apptest::RunMatch3(
        {"--headless", "--frames", "300", "--dt", "0.1", "--agree-privacy", "--data-dir", data, "--screens", screens.string()},
        {}, dir.path() / "first.log");
    ASSERT_EQ(status, 0) << log;

    const std::vector<std::string> shots = {"01-start.png", "02-battle.png", "03-result.png", "04-shop.png"};
    for (const std::string& name : shots) {
        SCOPED_TRACE(name);
        const auto file = screens / name;
        ASSERT_TRUE(std::filesystem::exists(file));
        const auto image = platform::Texture::loadFile(file.string());
        EXPECT_EQ(image->width(), 1280);
        EXPECT_EQ(image->height(), 720);
        EXPECT_THAT(log, HasSubstr("[I] [screens] screenshot written to " + file.string()));
    }
    EXPECT_THAT(log, HasSubstr("[I] [launch] no update server configured"));
    EXPECT_THAT(log, HasSubstr("[main] result: victory=true"));
    EXPECT_THAT(log, HasSubstr("[I] [progress] highest level cleared: 1"));
    for (const auto& line : Lines(log)) {
        EXPECT_FALSE(line.starts_with("[E]")) << line;
        EXPECT_THAT(line, Not(HasSubstr("check update request error")));
    }

    // The next start offers the level after the one cleared, read back from the key-value store.
    const auto [again, second] =
        apptest::RunMatch3({"--headless", "--frames", "20", "--agree-privacy", "--data-dir", data}, {}, dir.path() / "second.log");
    ASSERT_EQ(again, 0) << second;
    EXPECT_THAT(second, HasSubstr("[start] next: level 2 (Triggered), 1 cleared"));
}

// No text of the shipped templates and scenes is smaller than 14 px at 1280 x 720.
TEST(GameRoadTest, EveryShippedTextIsAtLeastFourteenPixels) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"templates", "scenes"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(M3_RES_DIR) / folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    int texts = 0;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::vector<nlohmann::json> open{nlohmann::json::parse(in)};
        while (!open.empty()) {
            nlohmann::json node = std::move(open.back());
            open.pop_back();
            if (node.is_object() && node.contains("fontSize")) {
                ++texts;
                EXPECT_GE(node["fontSize"].get<int>(), 14) << file.filename().string();
            }
            if (node.is_structured())
                for (auto& child : node) open.push_back(std::move(child));
        }
    }
    EXPECT_GT(texts, 20);
}

}  // namespace
