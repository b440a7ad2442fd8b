/*
 * Exercises an append-only log of binary records that repairs itself when opened. The fixture
 * writes a known list of records and hands back the raw bytes, which the tests cut or alter before
 * opening the log again. Recovery keeps the intact records at the front, saves the damaged file
 * aside and reports what was dropped.
 */
#include "platform/storage/RecordLog.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/TestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::TempFolder;

// Covers a NUL inside a record, an empty record and a long one. The last record is the one that
// gets damaged, so the first four must survive.
const std::vector<std::string> kRecords = {"first order", std::string("with\0nul", 8), "",
                                           std::string(5000, 'r'), "last order"};

class RecordLogTest : public ::testing::Test {
protected:
    // Writes kRecords through a log and returns the file's bytes.
    std::string writeRecords() {
        RecordLog log(file);
        for (const auto& record : kRecords) log.append(record);
        // Reads the file while the log is still open, so appended records must have reached it by
        // then.
        return *AtomicFile::read(file);
    }

    TempFolder folder;
    // Must stay declared after the folder, because members are initialised in declaration order.
    std::filesystem::path file = folder / "chat.history";
};

TEST_F(RecordLogTest, RecordsSurviveAReopen) {
    writeRecords();
    RecordLog log(file);
    EXPECT_EQ(log.records(), kRecords);
    EXPECT_FALSE(log.tornTail());
    log.append("one more");
    EXPECT_EQ(RecordLog(file).records().back(), "one more");
}

TEST_F(RecordLogTest, ATornTailIsCutOffKeptAsideAndReported) {
    const std::string intact = writeRecords();
    // A record takes an 8-byte header plus its content, so "last order" fills the final 18 bytes.
    const std::size_t lastRecordStart = intact.size() - (8 + kRecords.back().size());
    struct Damage {
        const char* name;
        std::string content;
    };
    std::string flipped = intact;
    // Changes one bit but no length, so only a check of the content can notice it.
    flipped.back() ^= 0x01;
    // Eight zero bytes must not pass for an empty record, although empty records are legal.
    const std::vector<Damage> damages = {
        {"cut inside the last record", intact.substr(0, intact.size() - 3)},
        {"cut inside the last header", intact.substr(0, lastRecordStart + 5)},
        {"a flipped byte in the last record", flipped},
        {"garbage after the last record", intact.substr(0, lastRecordStart) + "\xff\xff\xff\x7f junk"},
        // What a power cut can leave: the last record's space allocated but never written.
        {"a zero-filled tail", intact.substr(0, lastRecordStart) + std::string(64, '\0')},
        {"one zeroed header", intact.substr(0, lastRecordStart) + std::string(8, '\0')},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Removes the file kept aside by the previous case as well as the log.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        AtomicFile::write(file, damage.content);

        RecordLog log(file);
        std::vector<std::string> kept(kRecords.begin(), kRecords.end() - 1);
        EXPECT_EQ(log.records(), kept);
        ASSERT_TRUE(log.tornTail());
        EXPECT_EQ(log.tornTail()->validBytes, lastRecordStart);
        // With the last 3 bytes cut off, 18 - 3 = 15 bytes are dropped.
        EXPECT_EQ(log.tornTail()->droppedBytes, damage.content.size() - lastRecordStart);
        // The copy kept aside holds the whole damaged file, not just its tail.
        EXPECT_EQ(AtomicFile::read(log.tornTail()->keptAside), damage.content);

        log.append("after recovery");
        // A clean reopen shows that the tail was really cut from the file before the append;
        // otherwise the new record would sit behind the damage.
        RecordLog reopened(file);
        kept.push_back("after recovery");
        EXPECT_EQ(reopened.records(), kept);
        EXPECT_FALSE(reopened.tornTail());
    }
}

TEST_F(RecordLogTest, AFileThatIsNoLogIsSetAsideWhole) {
    AtomicFile::write(file, "{\"not\": \"a record log\"}");
    RecordLog log(file);
    EXPECT_TRUE(log.records().empty());
    ASSERT_TRUE(log.tornTail());
    EXPECT_EQ(log.tornTail()->validBytes, 0u);
    EXPECT_EQ(AtomicFile::read(log.tornTail()->keptAside), "{\"not\": \"a record log\"}");
    log.append("fresh");
    EXPECT_EQ(RecordLog(file).records(), std::vector<std::string>{"fresh"});
}

TEST_F(RecordLogTest, ReplaceAllRewritesTheLog) {
    writeRecords();
    RecordLog log(file);
    log.replaceAll({"compacted"});
    // Appending after the rewrite must reach the new file, not the one it replaced.
    log.append("next");
    EXPECT_EQ(log.records(), (std::vector<std::string>{"compacted", "next"}));
    EXPECT_EQ(RecordLog(file).records(), log.records());
}

} // namespace
} // namespace platform
