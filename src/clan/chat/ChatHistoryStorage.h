#pragma once
// The per-user chat history file: "history/<md5 of the user id>.history", one compact JSON text
// record per line, only ever appended. A writer thread at low priority drains the queue the
// main thread fills; it keeps the file open while messages come and closes it when idle.
//
// Recovery: a line that does not read (a torn last line after a crash, a damaged middle line)
// is skipped on load, and the writer ends an unterminated last line before appending, so one
// bad line never spoils the next. Clearing and writing exclude each other, so a clear never
// resurrects old lines and never swallows lines queued after it.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clan/proto/MsgRecords.h"

namespace Clan {

class ChatHistoryStorage {
public:
    static constexpr int MaxLoadCount = 500;
    // How long the writer sleeps when the queue is empty.
    static constexpr std::chrono::milliseconds IdleSleep{30000};

    explicit ChatHistoryStorage(std::filesystem::path historyDirectory);
    ~ChatHistoryStorage();
    ChatHistoryStorage(const ChatHistoryStorage&) = delete;
    ChatHistoryStorage& operator=(const ChatHistoryStorage&) = delete;

    void PrepareForUser(const std::string& authUserId);
    std::vector<std::shared_ptr<MsgChatData>> LoadSync();
    void SaveMsg(const std::shared_ptr<MsgChatData>& msg);
    void SetupSaveThread();
    void ClearStorage();
    void Start();
    void Stop();
    // Lets the writer finish what is queued, then joins it.
    void Dispose();
    bool IsEnabled() const { return true; }
    void SaveMsgToBlackList(int32_t) {}

    std::filesystem::path SavePath() const;

private:
    void AsyncRun();
    void WriteOne(std::ofstream& out, std::filesystem::path& openPath);

    std::filesystem::path historyDirectory;
    std::filesystem::path savePath;
    std::filesystem::path blackSavePath;
    std::thread thread;
    bool isThreadStart = true;
    std::string curHistoryUserId;
    mutable std::mutex mutex;  // guards the queue, the paths, the flag and every file access
    std::condition_variable wake;
    std::deque<std::shared_ptr<MsgChatData>> writeQueue;
};

}  // namespace Clan
