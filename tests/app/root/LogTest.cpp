/*
 * Checks the text and channel of log lines, which of them each level lets through, and what a
 * change of level writes itself. A LogCapture collects the lines written during its scope and can
 * be given the level to run at; without one, debug lines pass too.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/root/Log.h"

namespace {

using Level = Log::LogLevel;

TEST(LogTest, LinesCarryTheTagInBracketsOnTheirChannel) {
    apptest::LogCapture log;
    Log::LogError("[res] missing");
    Log::LogWarning("[Http] slow");
    Log::LogInfo("[launch] ready");
    Log::LogDebug("detail");
    // Info and debug lines share the Plain channel, so the letter in brackets is what tells them
    // apart.
    const std::vector<std::pair<Log::Channel, std::string>> expected = {
        {Log::Channel::Error, "[E] [res] missing"},
        {Log::Channel::Warning, "[W] [Http] slow"},
        {Log::Channel::Plain, "[I] [launch] ready"},
        {Log::Channel::Plain, "[D] detail"},
    };
    EXPECT_EQ(log.lines(), expected);
    // Braces are plain text here, not placeholders to fill in.
    EXPECT_EQ(Log::LogMessage("X", "{0} stays as written"), "[X] {0} stays as written");
}

TEST(LogTest, TheLevelFiltersEachKindOfLine) {
    struct Case {
        Level level;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {Level::LL_Error, {"[E] e"}},
        {Level::LL_Assert, {"[E] e"}},
        {Level::LL_Warning, {"[E] e", "[W] w"}},
        {Level::LL_Info, {"[E] e", "[W] w", "[I] i"}},
        {Level::LL_Debug, {"[E] e", "[W] w", "[I] i", "[D] d"}},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the lines of one level out of the next comparison.
        apptest::LogCapture log(c.level);
        Log::LogError("e");
        Log::LogWarning("w");
        Log::LogInfo("i");
        Log::LogDebug("d");
        Log::Asset(false, "never written");
        EXPECT_EQ(log.texts(), c.written) << Log::LevelName(c.level);
    }
}

TEST(LogTest, SettingTheLevelAnnouncesItOnlyWhenInfoLinesPass) {
    apptest::LogCapture log;
    Log::SetLogLevel(Level::LL_Info);
    // Writes nothing, although info lines passed until this call: the announcement is filtered by
    // the new level.
    Log::SetLogLevel(Level::LL_Error);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"[I] Enable log level:LL_Info"});
    EXPECT_EQ(Log::GetLogLevel(), Level::LL_Error);
}

}  // namespace
