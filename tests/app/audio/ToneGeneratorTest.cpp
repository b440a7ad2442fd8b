/*
 * Checks that a tone list is parsed into names and lengths, and that a generated tone is a
 * readable WAV of the right length, identical on each run.
 */
#include "ToneGenerator.h"

#include <gtest/gtest.h>

#include "platform/audio/WavFormat.h"

namespace {

using m3sign::ToneGenerator;

TEST(ToneGeneratorTest, ListsGiveNamesAndClampedLengthsAndRefuseUnsafeNames) {
    const auto tones = ToneGenerator::ReadList("# comment\nclick 0.08\n\n  match   # default length\nlong 60\n");
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].name, "click");
    EXPECT_FLOAT_EQ(tones[0].seconds, 0.08f);
    EXPECT_FLOAT_EQ(tones[1].seconds, ToneGenerator::DefaultSeconds);
    EXPECT_FLOAT_EQ(tones[2].seconds, ToneGenerator::MaxSeconds);
    // Refused are path separators, a leading dot, text after the number and a length that is not a
    // number.
    for (const char* bad : {"../up 1", "a/b", ".hidden", "click 0.1s", "click nan"})
        EXPECT_THROW(ToneGenerator::ReadList(bad), std::runtime_error) << bad;

    const auto clip = platform::WavFormat::Read(ToneGenerator::Generate(tones[0]));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->lengthSeconds(), 0.08f, 1e-3f);
    EXPECT_EQ(ToneGenerator::Generate(tones[1]), ToneGenerator::Generate(tones[1]));  // the same in every build
}

}  // namespace
