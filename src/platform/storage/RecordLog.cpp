#include "platform/storage/RecordLog.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageError.h"

#include <array>
#include <fcntl.h>
#include <limits>
#include <utility>
#include <zlib.h>

namespace platform {

namespace {

// Version 2: the CRC-32 covers the length bytes too, so a zero-filled tail (what a power cut can
// leave) fails its check instead of reading as empty records. A version-1 file is set aside whole.
constexpr std::string_view kMagic = "M3RLOG2\n";
constexpr std::size_t kFrameHeaderSize = 8;  // length and CRC-32, both little-endian

void putUint32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

std::uint32_t getUint32(std::string_view in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[i]);
    return value;
}

// The CRC-32 of a frame: its four length bytes, then the record.
std::uint32_t checksum(std::string_view lengthBytes, std::string_view record) {
    uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(lengthBytes.data()), static_cast<uInt>(lengthBytes.size()));
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(record.data()), static_cast<uInt>(record.size()));
    return static_cast<std::uint32_t>(crc);
}

void appendFrame(std::string& out, std::string_view record) {
    if (record.size() > std::numeric_limits<std::uint32_t>::max())
        throw StorageError("record too large for the log");
    const std::size_t lengthAt = out.size();
    putUint32(out, static_cast<std::uint32_t>(record.size()));
    putUint32(out, checksum(std::string_view(out).substr(lengthAt, 4), record));
    out.append(record);
}

std::string encodeLog(const std::vector<std::string>& records) {
    std::string content(kMagic);
    for (const auto& record : records) appendFrame(content, record);
    return content;
}

} // namespace

RecordLog::RecordLog(std::filesystem::path file) : file_(std::move(file)) {
    auto content = AtomicFile::read(file_);
    if (!content || kMagic.starts_with(*content)) {
        // Missing, or cut short while it was being created: nothing was ever stored in it.
        AtomicFile::write(file_, kMagic);
        size_ = kMagic.size();
    } else {
        recover(*content);
    }
    openForAppend();
}

void RecordLog::recover(const std::string& content) {
    std::string_view rest(content);
    std::size_t valid = 0;
    if (rest.starts_with(kMagic)) {
        rest.remove_prefix(kMagic.size());
        valid = kMagic.size();
        while (rest.size() >= kFrameHeaderSize) {
            std::uint32_t length = getUint32(rest);
            if (rest.size() - kFrameHeaderSize < length) break;
            std::string_view record = rest.substr(kFrameHeaderSize, length);
            if (checksum(rest.substr(0, 4), record) != getUint32(rest.substr(4))) break;
            records_.emplace_back(record);
            rest.remove_prefix(kFrameHeaderSize + length);
            valid += kFrameHeaderSize + length;
        }
    }
    size_ = valid;
    if (valid == content.size()) return;

    // Keep the evidence first, then cut the log back to its intact part.
    TornTail torn{asideName(file_, "torn"), valid, content.size() - valid};
    AtomicFile::write(torn.keptAside, content);
    if (valid == 0) {
        AtomicFile::write(file_, kMagic);
        size_ = kMagic.size();
    } else {
        auto log = FileDescriptor::open(file_, O_WRONLY);
        log.truncate(valid);
        log.sync();
        log.close();
    }
    tornTail_ = std::move(torn);
}

void RecordLog::openForAppend() { appender_ = FileDescriptor::open(file_, O_WRONLY | O_APPEND); }

void RecordLog::append(std::string_view record) {
    std::string frame;
    frame.reserve(kFrameHeaderSize + record.size());
    appendFrame(frame, record);
    try {
        appender_.writeAll(frame);
        appender_.sync();
    } catch (const StorageError&) {
        // Take back a partial frame so that later appends do not land behind a torn record.
        try {
            appender_.truncate(size_);
        } catch (const StorageError&) {
            // The next open cuts the tail instead.
        }
        throw;
    }
    size_ += frame.size();
    records_.emplace_back(record);
}

void RecordLog::replaceAll(std::vector<std::string> records) {
    std::string content = encodeLog(records);
    AtomicFile::write(file_, content);
    openForAppend();
    size_ = content.size();
    records_ = std::move(records);
}

} // namespace platform
