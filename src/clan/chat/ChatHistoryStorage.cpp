/*
 * Moves chat messages to and from one file per user without making the caller wait for an idle
 * writer. PrepareForUser picks the file and starts the thread, LoadSync reads the file on the
 * calling thread, and SaveMsg queues a message and wakes AsyncRun, which hands it to WriteOne. One
 * mutex covers the queue, paths and file access, so loading, clearing and writing take turns.
 * Dispose lowers the run flag, then waits until the queue is empty.
 */
#include "clan/chat/ChatHistoryStorage.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "clan/net/Utils.h"
#include "clan/proto/InnerLog.h"
#include "clan/proto/Serializer.h"

namespace Clan {

namespace fs = std::filesystem;

ChatHistoryStorage::ChatHistoryStorage(fs::path directory) : historyDirectory(std::move(directory)) {
    std::error_code ec;
    // The error code form keeps a failure to create the folder from throwing out of the
    // constructor.
    fs::create_directories(historyDirectory, ec);
}

ChatHistoryStorage::~ChatHistoryStorage() { Dispose(); }

fs::path ChatHistoryStorage::SavePath() const {
    std::lock_guard lock(mutex);
    return savePath;
}

void ChatHistoryStorage::PrepareForUser(const std::string& authUserId) {
    {
        // The lock must end with this block: SetupSaveThread takes the same non-recursive mutex
        // and would deadlock.
        std::lock_guard lock(mutex);
        if (authUserId == curHistoryUserId) return;
        curHistoryUserId = authUserId;
        const std::string name = Utils::GetMD5HashString(authUserId);
        savePath = historyDirectory / (name + ".history");
        blackSavePath = historyDirectory / (name + ".bl");
    }
    SetupSaveThread();
}

std::vector<std::shared_ptr<MsgChatData>> ChatHistoryStorage::LoadSync() {
    std::vector<std::shared_ptr<MsgChatData>> records;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex);
        std::ifstream in(savePath, std::ios::binary);
        if (!in) return records;
        for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    }
    // Keeps the newest lines: 620 lines start at 120, and 500 or fewer start at 0. The comparison
    // also stops the unsigned subtraction from wrapping.
    const std::size_t first = lines.size() > MaxLoadCount ? lines.size() - MaxLoadCount : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        try {
            records.push_back(Serializer::ToObject<MsgChatData>(lines[i]));
        } catch (const std::exception& e) {
            InnerLog::d("warning: chat storage load fail, directory: " + historyDirectory.string() + " ex: " + e.what());
        }
    }
    return records;
}

void ChatHistoryStorage::SaveMsg(const std::shared_ptr<MsgChatData>& msg) {
    {
        std::lock_guard lock(mutex);
        writeQueue.push_back(msg);
    }
    wake.notify_all();  // the writer need not sleep out its idle time
}

void ChatHistoryStorage::SetupSaveThread() {
    std::lock_guard lock(mutex);
    // Assigning to a std::thread that is still joinable would end the program, so a running writer
    // is kept.
    if (thread.joinable()) return;
    isThreadStart = true;
    thread = std::thread([this] { AsyncRun(); });
}

void ChatHistoryStorage::ClearStorage() {
    std::lock_guard lock(mutex);
    writeQueue.clear();
    std::error_code ec;
    if (!savePath.empty()) fs::remove(savePath, ec);
    // Forgetting the user lets the next PrepareForUser with the same id get past its early return.
    curHistoryUserId.clear();
}

void ChatHistoryStorage::Start() {
    std::lock_guard lock(mutex);
    isThreadStart = true;
}

void ChatHistoryStorage::Stop() {
    std::lock_guard lock(mutex);
    isThreadStart = false;
}

void ChatHistoryStorage::Dispose() {
    {
        std::lock_guard lock(mutex);
        isThreadStart = false;
    }
    wake.notify_all();
    // Joined without the mutex, since the writer needs it to drain the queue and leave.
    if (thread.joinable()) thread.join();
}

void ChatHistoryStorage::WriteOne(std::ofstream& out, fs::path& openPath) {
    // Called with the mutex held: the file the line goes to is the current user's, as it is now.
    if (out.is_open() && (openPath != savePath || !fs::exists(openPath))) out.close();
    // Taken off the queue before any file work, so a message that fails to write is not retried.
    auto msg = std::move(writeQueue.front());
    writeQueue.pop_front();
    try {
        if (!out.is_open()) {
            std::error_code ec;
            const auto size = fs::exists(savePath, ec) ? fs::file_size(savePath, ec) : 0;
            bool unterminated = false;
            // An empty file has no last byte to look at. Otherwise a last byte other than a
            // newline means a torn line, which is ended before the new record.
            if (size > 0) {
                std::ifstream tail(savePath, std::ios::binary);
                tail.seekg(-1, std::ios::end);
                unterminated = tail.get() != '\n';
            }
            out.open(savePath, std::ios::binary | std::ios::app);
            if (!out) return;  // the message is dropped so a bad file does not hold up the queue
            openPath = savePath;
            if (unterminated) out << '\n';
        }
        out << Serializer::ToJson(*msg) << '\n';
        // Flushed per line so that LoadSync, which opens the file separately, can read it at once.
        out.flush();
    } catch (const std::exception&) {
        // Write failures are silent; the line is lost, the next one is tried afresh.
        out.close();
    }
}

void ChatHistoryStorage::AsyncRun() {
    // On Linux a thread id passed here changes the priority of this thread alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);  // below normal
    std::ofstream out;
    fs::path openPath;
    std::unique_lock lock(mutex);
    // Messages queued before a stop are still written: the thread ends only with an empty queue.
    for (;;) {
        if (writeQueue.empty()) {
            if (out.is_open()) out.close();
            if (!isThreadStart) return;
            // Waiting releases the mutex, which is otherwise held through the whole drain. The
            // predicate is checked before sleeping, so a message or stop that came earlier is not
            // missed.
            wake.wait_for(lock, IdleSleep, [this] { return !isThreadStart || !writeQueue.empty(); });
            if (!isThreadStart && writeQueue.empty()) return;
            continue;
        }
        WriteOne(out, openPath);
    }
}

}  // namespace Clan
