// The shared helpers: name shortening and widths in UTF-16 terms, digests, file sizes, time
// conversions, formats and the device language code.

#include <chrono>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "app/AppTestSupport.h"
#include "app/util/Util.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

namespace {

using ::testing::HasSubstr;

TEST(UtilTest, SetNameLengthCountsUtf16Bytes) {
    // The limit counts two bytes for each UTF-16 unit, and the dots come on top of it. "abcdef"
    // takes 12 bytes, so 12 leaves it whole while 8 keeps four letters. In "a🎲b" a limit of 4
    // keeps the "a" and the first half of the die, which turns into U+FFFD. Empty and null names
    // give an empty text without dots.
    const std::vector<std::tuple<std::optional<std::string>, int32_t, std::string>> cases = {
        {"abcdef", 12, "abcdef"},
        {"abcdef", 8, "abcd..."},
        {"abcdef", 0, "..."},
        {"日本語の名前", 6, "日本語..."},
        {"a🎲b", 4, "a\xEF\xBF\xBD..."},  // half of a surrogate pair cannot stand alone
        {"", 4, ""},
        {std::nullopt, 4, ""},
    };
    for (const auto& [name, num, shortened] : cases) EXPECT_EQ(Util::SetNameLength(name, num), shortened) << num;
}

TEST(UtilTest, DisplayWidthsAndByteLengths) {
    // ASCII counts 1 and other UTF-16 units count 2. The die takes two units and so gives 4, and
    // "ü1" gives 2 + 1 = 3.
    EXPECT_EQ(Util::GetUTF8CodingCharacterCount("a"), 1);
    EXPECT_EQ(Util::GetUTF8CodingCharacterCount("中"), 2);
    EXPECT_EQ(Util::GetUTF8CodingCharacterCount("🎲"), 4);
    EXPECT_EQ(Util::GetUTF8CodingCharacterCount("ü1"), 3);
    EXPECT_EQ(Util::GetUTF8CodingCharacterCount(std::nullopt), 0);
    // Here ASCII counts 2 as well, so two characters make 4.
    EXPECT_EQ(Util::GetCharacterByteLength("中a"), 4);
    EXPECT_EQ(Util::GetCharacterByteLength(std::nullopt), 0);
}

TEST(UtilTest, DigestsAndSizesOfFilesAndTexts) {
    apptest::TempDir dir;
    const auto file = dir.path() / "f.txt";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read. Binary mode keeps them exactly as given.
    std::ofstream(file, std::ios::binary) << "abc";
    EXPECT_EQ(Util::CaculateMD5(file.string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::GetMD5HashString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::GetFileSize(file.string()), 3);
    try {
        Util::GetFileSize((dir.path() / "missing").string());
        // Without this line a call that returns normally would pass the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("GetFileSize fail, error:"));
    }
    try {
        Util::CaculateMD5((dir.path() / "missing").string());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("calculate file md5 fail, error:"));
    }
}

TEST(UtilTest, TimeConversions) {
    // Texts are read as UTC and the result is in seconds, so one second after the epoch is 1 on a
    // machine in any zone.
    EXPECT_EQ(Util::Date2Ticks("1970-01-01 00:00:01"), 1);
    EXPECT_EQ(Util::Date2Ticks("2023/12/31 20:18:08"), 1704053888);
    // A date without a time means midnight. The leap day is accepted, while 30 February below
    // gives no value instead of rolling over into March.
    EXPECT_EQ(Util::Date2Ticks("2024-02-29"), 1709164800);
    EXPECT_EQ(Util::Date2Ticks("2023-02-30"), std::nullopt);
    EXPECT_EQ(Util::Date2Ticks("yesterday"), std::nullopt);
    // The milliseconds are padded to three digits, 42 becoming 042, and the year is left out.
    EXPECT_EQ(Util::FormatLogTime(Util::FromTimestamp(1704053888) + std::chrono::milliseconds(42)), "12/31 20:18:08.042");
    const int64_t seconds = Util::Now(true);
    const int64_t millis = Util::Now(false);
    // The clock is read twice and a second may turn in between, so a difference of 1 is allowed.
    EXPECT_LE(std::llabs(millis / 1000 - seconds), 1);
    // The offset depends on the machine, so only its being a multiple of 60 can be checked.
    EXPECT_EQ(Util::GetTimeZoneOffset() % 60, 0);
}

TEST(UtilTest, StoredTextsSurviveAReopenedStore) {
    apptest::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    auto store = std::make_shared<platform::SqlitePreferenceStore>(file);
    // The source captures the variable by reference, so assigning a new store below switches Util
    // over to it.
    Util::SetPreferenceSource([&store] { return store; });
    EXPECT_EQ(Util::GetString("k"), "");
    Util::SetString("k", "välue");
    store = std::make_shared<platform::SqlitePreferenceStore>(file);  // SetString saved it
    EXPECT_EQ(Util::GetString("k"), "välue");
    // The source refers to a local variable, so it has to be cleared before the test returns.
    // Otherwise later calls would follow a dangling reference.
    Util::SetPreferenceSource({});
}

TEST(UtilTest, FormatsBezierPointsAndCompression) {
    EXPECT_EQ(Util::FormatString("{1}-{0}", {"a", "b"}), "b-a");
    EXPECT_EQ(Util::FormatString("{2}", {"a"}), "{2}");  // a bad format comes back as it is
    // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8. That gives x = 3/8 + 1/8 = 0.5 and y =
    // 3/8 + 3/8 = 0.75.
    const platform::Vector3 mid = Util::EvaluteBezierCurve({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.75f);
    const std::string text(10000, 'x');
    const platform::Bytes packed = Util::Compress(platform::asBytes(text));
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(platform::asText(Util::Decompress(packed)), text);
    // The second argument limits the unpacked size. 10000 bytes do not fit in 100, so the call
    // throws.
    EXPECT_ANY_THROW(Util::Decompress(packed, 100));
}

TEST(UtilTest, TheLanguageCodeOfTheDeviceAndItsClipboard) {
    using L = platform::SystemLanguage;
    apptest::AppEngine app;
    const std::vector<std::pair<L, std::string>> cases = {
        {L::Chinese, "zh-cn"}, {L::ChineseSimplified, "zh-cn"}, {L::ChineseTraditional, "zh-tw"}, {L::Dutch, "nl"},
        {L::French, "fr"},     {L::German, "de"},               {L::Italian, "it"},             {L::Japanese, "ja"},
        {L::Korean, "ko"},     {L::Portuguese, "pt"},           {L::Russian, "ru"},             {L::Spanish, "es"},
        {L::Turkish, "tr"},    {L::English, "en"},              {L::Unknown, "en"},
    };
    for (const auto& [language, code] : cases) {
        // The language changes under a running engine, so the code must be worked out anew on each
        // call. English and Unknown both give "en".
        app.device().script().systemLanguage = language;
        EXPECT_EQ(Util::GetLocaleLanguageCode(), code);
    }
    Util::CopyToClipboard("copied");
    EXPECT_EQ(app.device().clipboardText(), "copied");
}

}  // namespace
