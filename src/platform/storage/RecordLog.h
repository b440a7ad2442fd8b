#pragma once

#include "platform/storage/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An append-only file of records that survives a crash in the middle of an append. Each record
// carries its length and a CRC-32 over the length and the record; on open, a tail that is cut
// short or fails its check (a torn write, a zero-filled tail) is copied aside for inspection,
// cut off the log, and reported through tornTail().
class RecordLog {
public:
    // What open found at the end of the file and set aside.
    struct TornTail {
        std::filesystem::path keptAside;  // a copy of the whole file as it was found
        std::uint64_t validBytes = 0;     // length of the intact part that the log kept
        std::uint64_t droppedBytes = 0;   // length of the torn tail that was cut off
    };

    // Opens the log, creating it when missing, and recovers a torn tail.
    explicit RecordLog(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    // The records in the file: those found at open and every one appended since.
    const std::vector<std::string>& records() const { return records_; }
    const std::optional<TornTail>& tornTail() const { return tornTail_; }

    // Appends one record and flushes it to disk. A failed append leaves the log as it was.
    void append(std::string_view record);
    // Rewrites the log with exactly these records, atomically (for compaction).
    void replaceAll(std::vector<std::string> records);

private:
    void recover(const std::string& content);
    void openForAppend();

    std::filesystem::path file_;
    FileDescriptor appender_;
    std::uint64_t size_ = 0;
    std::vector<std::string> records_;
    std::optional<TornTail> tornTail_;
};

} // namespace platform
