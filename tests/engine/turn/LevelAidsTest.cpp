// The command-line forms of m3sim's level skills and profit items.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LevelAids.h"

namespace {

// Feeds tables of command-line texts to parseSkillAid and parseProfitAid and compares the outcome
// row by row. Both parsers return an optional, which is empty when the text is refused, and the
// fields are compared only for accepted texts. Each row is traced by its text, so a failure names
// the input that caused it.
TEST(LevelAids, SkillTexts) {
    struct Case {
        const char* text;
        std::optional<m3sim::SkillAid> expected;  // none: refused
    };
    using m3sim::SkillAid;
    // A bare type takes defaults that depend on it: "1" gives 3, 2, 2 while "100" gives 1, 10, 2.
    // After a colon come two numbers or three, and a missing third becomes 2. The refused types 0,
    // 15, 99 and 105 sit just outside the two accepted ranges, and type 101 takes no third number.
    const Case cases[] = {
        {"1", SkillAid{1, 3, 2, 2}},
        {"14:5,4", SkillAid{14, 5, 4, 2}},
        {"8:2,3,7", SkillAid{8, 2, 3, 7}},
        {"100", SkillAid{100, 1, 10, 2}},
        {"104:6,12", SkillAid{104, 6, 12, 2}},
        {"0", std::nullopt},
        {"15", std::nullopt},
        {"99", std::nullopt},
        {"105", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"1:", std::nullopt},
        {"1:3", std::nullopt},
        {"1:3,2,1,0", std::nullopt},
        {"1:3,,2", std::nullopt},
        {"1:3,2x", std::nullopt},
        {"1,2", std::nullopt},
        {" 1", std::nullopt},
        {"101:2,8,1", std::nullopt},
        {"101:0,8", std::nullopt},
        {"101:7,8", std::nullopt},
        {"1:99999999999,2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = m3sim::parseSkillAid(c.text);
        // Once this holds, expected has a value whenever parsed does, which the comparisons below
        // rely on.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->type, c.expected->type);
        EXPECT_EQ(parsed->first, c.expected->first);
        EXPECT_EQ(parsed->second, c.expected->second);
        EXPECT_EQ(parsed->extra, c.expected->extra);
    }
}

TEST(LevelAids, ProfitTexts) {
    struct Case {
        const char* text;
        bool accepted;
        int32_t item = 0;
        int32_t count = 0;
        // Empty when the text has no "@" part, which is not the same as "@0".
        std::optional<int32_t> afterWaits;
    };
    // The form is item:count with an optional @waits. Items 1 and 11 pass while 0 and 12 do not,
    // and a count of 0 is allowed. 4294967296 is 2^32, which would wrap to an acceptable 0 in 32
    // bits, so it must be refused as too large.
    const Case cases[] = {
        {"1:1", true, 1, 1, std::nullopt},
        {"11:0", true, 11, 0, std::nullopt},
        {"6:2@1", true, 6, 2, 1},
        {"9:1@0", true, 9, 1, 0},
        {"0:1", false, 0, 0, std::nullopt},
        {"12:1", false, 0, 0, std::nullopt},
        {"1", false, 0, 0, std::nullopt},
        {"1:", false, 0, 0, std::nullopt},
        {":1", false, 0, 0, std::nullopt},
        {"1:-1", false, 0, 0, std::nullopt},
        {"1:1@", false, 0, 0, std::nullopt},
        {"1:1@-2", false, 0, 0, std::nullopt},
        {"1:1@2@3", false, 0, 0, std::nullopt},
        {"1:1,2", false, 0, 0, std::nullopt},
        {"1@2:3", false, 0, 0, std::nullopt},
        {"a:1", false, 0, 0, std::nullopt},
        {"1:4294967296", false, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = m3sim::parseProfitAid(c.text);
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (!parsed) continue;
        EXPECT_EQ(parsed->item, c.item);
        EXPECT_EQ(parsed->count, c.count);
        EXPECT_EQ(parsed->afterWaits, c.afterWaits);
    }
}

}  // namespace
