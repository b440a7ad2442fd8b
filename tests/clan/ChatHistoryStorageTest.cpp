/*
 * Exercises the per-user chat history file through real files in a temporary folder. Messages go
 * in through SaveMsg, which queues them for a writer, so a test calls Dispose before it reads the
 * file or opens it again. A fresh storage on the same folder then stands for a restart, and
 * LoadSync shows what survived. PrepareForUser comes first in each test, since it picks the file
 * that later calls work on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "clan/chat/ChatHistoryStorage.h"
#include "clan/proto/Serializer.h"
#include "platform/storage/TestSupport.h"

namespace {

using Clan::ChatHistoryStorage;
using Clan::MsgChatData;

// The time follows from the index, so index 1 gives ts 1001, the value the expected JSON line
// holds. Fields not set here keep their defaults and are still written out.
std::shared_ptr<MsgChatData> Line(int index, const std::string& content) {
    auto msg = std::make_shared<MsgChatData>();
    msg->ts = 1000 + index;
    msg->from_id = "a";
    msg->chat_index = index;
    msg->content = content;
    return msg;
}

// Reads the raw file, so a test sees what was written without the loader's skipping. A last line
// without a newline counts too.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Contents(const std::vector<std::shared_ptr<MsgChatData>>& records) {
    std::vector<std::string> contents;
    for (const auto& r : records) contents.push_back(r->content);
    return contents;
}

TEST(ChatHistoryStorage, WritesCompactLinesInTheUsersFileAndReadsThemBack) {
    platform::testing::TempFolder folder;
    {
        // The inner scope destroys this storage before the second one opens the same folder.
        ChatHistoryStorage storage(folder / "history");
        storage.PrepareForUser("user-1");
        EXPECT_TRUE(storage.LoadSync().empty());
        storage.SaveMsg(Line(1, "one"));
        storage.SaveMsg(Line(2, "two"));
        storage.Dispose();  // the writer drains the queue and is joined
        const auto lines = Lines(storage.SavePath());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], R"({"ts":1001,"from_id":"a","from_name":"","avatar":"","user_tag":0,"chat_index":1,"content":"one"})");
    }
    ChatHistoryStorage again(folder / "history");
    again.PrepareForUser("user-1");
    EXPECT_EQ(Contents(again.LoadSync()), (std::vector<std::string>{"one", "two"}));
    // The same object moves to another user, whose file has no lines yet, so nothing of user-1 may
    // show.
    again.PrepareForUser("user-2");
    EXPECT_TRUE(again.LoadSync().empty());
}

// A crash can leave a torn last line, and a disk a damaged middle one: both are skipped, the
// lines around them load, and the next line written starts on a line of its own.
TEST(ChatHistoryStorage, SkipsTornAndDamagedLinesAndAppendsCleanlyAfterThem) {
    platform::testing::TempFolder folder;
    ChatHistoryStorage storage(folder / "history");
    storage.PrepareForUser("user-1");
    {
        std::ofstream out(storage.SavePath(), std::ios::binary);
        out << Clan::Serializer::ToJson(*Line(1, "first")) << '\n'
            << "{\"ts\":garbage\n"
            << Clan::Serializer::ToJson(*Line(2, "second")) << '\n'
            << R"({"ts":3,"from_id":"a","chat_in)";
    }
    EXPECT_EQ(Contents(storage.LoadSync()), (std::vector<std::string>{"first", "second"}));
    storage.SaveMsg(Line(3, "third"));
    storage.Dispose();
    ChatHistoryStorage reread(folder / "history");
    reread.PrepareForUser("user-1");
    EXPECT_EQ(Contents(reread.LoadSync()), (std::vector<std::string>{"first", "second", "third"}));
}

// Clearing while the writer works: the old lines go, and a line queued after the clear is in
// the new file rather than in the deleted one.
TEST(ChatHistoryStorage, ClearingWhileWritingKeepsWhatIsQueuedAfterIt) {
    platform::testing::TempFolder folder;
    ChatHistoryStorage storage(folder / "history");
    storage.PrepareForUser("user-1");
    // A long run of lines makes it likely that the writer is still busy when the clear comes.
    for (int i = 0; i < 2000; ++i) storage.SaveMsg(Line(i, "old"));
    storage.ClearStorage();
    storage.PrepareForUser("user-1");
    storage.SaveMsg(Line(5000, "after the clear"));
    storage.Dispose();
    const auto lines = Lines(storage.SavePath());
    // One surviving "old" line would raise this count.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("after the clear"), std::string::npos);
}

TEST(ChatHistoryStorage, LoadsTheNewest500Lines) {
    platform::testing::TempFolder folder;
    ChatHistoryStorage storage(folder / "history");
    storage.PrepareForUser("user-1");
    {
        std::ofstream out(storage.SavePath());
        for (int i = 1; i <= 800; ++i) out << Clan::Serializer::ToJson(*Line(i, std::to_string(i))) << '\n';
    }
    const auto records = storage.LoadSync();
    ASSERT_EQ(records.size(), 500u);
    // Of 800 lines the oldest 300 are left out, so the first one loaded is 301 and file order is
    // kept.
    EXPECT_EQ(records.front()->chat_index, 301);
    EXPECT_EQ(records.back()->chat_index, 800);
    // The written line has no key for the message type, so a loaded record must get it without the
    // file's help.
    EXPECT_EQ(records.back()->MsgType, Clan::ChatMsgType::MsgText);
}

}  // namespace
