#include "services/MatchCNAntiAddictionLogin.h"

#include <gtest/gtest.h>

namespace {

TEST(RealNameCheckTest, Names) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"张", false}, {"张三", true}, {"欧阳娜娜娜娜", true}, {"欧阳娜娜娜娜娜", false},
        {"张a", false}, {"", false},   {"\xE4\xB8", false},     {"龦龦", false},  // U+9FA6 is past the range
    };
    for (const auto& c : cases) EXPECT_EQ(MatchCNAntiAddictionLogin::CheckName(c.name), c.valid) << c.name;
}

TEST(RealNameCheckTest, IdentityNumbers) {
    struct Case {
        const char* number;
        bool valid;
    };
    const Case cases[] = {
        {"11010519491231002X", true},   // a well-formed number with check character X
        {"11010519491231002x", true},
        {"110105194912310021", false},  // wrong check character
        {"99010519491231002X", false},  // no such region
        {"11010519490231002X", false},  // 31 February
        {"01010519491231002X", false},  // leading zero
        {"1101051949123100XX", false},
        {"110105491231002", true},      // 15 digits, 1949-12-31
        {"110105491331002", false},     // month 13
        {"990105491231002", false},
        {"1101054912310", false},       // neither length
    };
    for (const auto& c : cases) EXPECT_EQ(MatchCNAntiAddictionLogin::CheckIDCard(c.number), c.valid) << c.number;
}

} // namespace
