/*
 * Appends response bodies to a partial file, keeping apart the bytes found on disk at the start
 * and those added by the current response. The constructor opens and measures the file,
 * ReceiveResponseHead decides whether the body is written, swallowed or refused, and ReceiveData
 * follows that decision for each block. CompleteContent closes the stream before it renames the
 * file. The paths that drop the partial file's content go through Restart, which keeps the counts
 * in step with it.
 */
#include "app/net/DownloadFileHandler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/root/Log.h"

namespace {

namespace stdfs = std::filesystem;

// "bytes 1000-1999/2000" starts at 1000.
bool RangeStartsAt(const std::string& contentRange, uint64_t offset) {
    // The dash ends the number: offset 100 gives "bytes 100-", which does not match "bytes
    // 1000-1999/2000".
    const std::string prefix = fmt::format("bytes {}-", offset);
    return contentRange.rfind(prefix, 0) == 0;
}

// Names match without regard to case and the first match wins; a missing header gives an empty
// text, which RangeStartsAt turns down.
std::string HeaderValue(const platform::DownloadHandler::Headers& headers, const char* name) {
    for (const auto& [key, value] : headers)
        if (key.size() == std::char_traits<char>::length(name) &&
            std::equal(key.begin(), key.end(), name, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            return value;
    return {};
}

}  // namespace

DownloadFileHandler::DownloadFileHandler(const std::string& filePath)
    : targetFilePath(filePath), cacheFilePath(filePath + TEMP_SUFFIX) {
    std::error_code error;
    const stdfs::path directory = stdfs::path(targetFilePath).parent_path();
    if (!directory.empty()) stdfs::create_directories(directory, error);
    fs = std::fopen(cacheFilePath.c_str(), "ab");
    if (!fs) {
        Log::LogWarning("HTTP file downloader create stream exception:" + std::string(std::strerror(errno)));
        return;
    }
    // Measured after the append-mode open, which creates a missing file. The size is the offset a
    // resumed answer must start at; a failed query returns a huge value, hence the reset to 0.
    lastDownloadedLength = stdfs::file_size(cacheFilePath, error);
    if (error) lastDownloadedLength = 0;
}

DownloadFileHandler::~DownloadFileHandler() { OnDispose(); }

void DownloadFileHandler::ReceiveResponseHead(long status, const Headers& headers) {
    bodyUse_ = BodyUse::Write;
    if (status >= 300) {
        // An error page is no part of the file; a server that cannot serve the rest of the
        // partial file ("range not satisfiable") gets a fresh start next time.
        bodyUse_ = BodyUse::Discard;
        if (status == 416) Restart();
        return;
    }
    if (lastDownloadedLength == 0) return;
    if (status == 206 && RangeStartsAt(HeaderValue(headers, "Content-Range"), lastDownloadedLength)) return;
    if (status != 206) {
        Restart();  // the whole file again: what the partial file holds is dropped
        return;
    }
    // A part other than the one asked for cannot be spliced onto the partial file.
    Restart();
    bodyUse_ = BodyUse::Refuse;
    failure_ = "HTTP download answered another range than the one asked";
}

// Opening with "wb" empties the file, so the counts go to 0 with it. If the open fails, fs stays
// null and ReceiveData rejects blocks meant for writing.
bool DownloadFileHandler::Restart() {
    if (fs) std::fclose(fs);
    fs = std::fopen(cacheFilePath.c_str(), "wb");
    lastDownloadedLength = 0;
    curDownloadedLength = 0;
    receivedDataBufferLength = 0;
    return fs != nullptr;
}

void DownloadFileHandler::ReceiveContentLengthHeader(uint64_t contentLength) {
    if (bodyUse_ != BodyUse::Write) return;
    curDownloadContentLength = contentLength;
    // The announced length covers only this response: 1000 bytes on disk plus 1000 announced make
    // 2000, which a cap of 1500 refuses before the body is written.
    if (maxFileBytes_ > 0 && lastDownloadedLength + contentLength > maxFileBytes_) RefuseOversize();
}

void DownloadFileHandler::RefuseOversize() {
    Restart();
    bodyUse_ = BodyUse::Refuse;
    failure_ = fmt::format("HTTP download larger than the expected {0} bytes", maxFileBytes_);
}

bool DownloadFileHandler::ReceiveData(const uint8_t* data, std::size_t dataLength) {
    if (!data || dataLength == 0) return false;
    // A discarded body is reported as accepted, a refused one as failed.
    if (bodyUse_ != BodyUse::Write) return bodyUse_ == BodyUse::Discard;
    if (!fs) {
        Log::LogWarning("HTTP received data but not stream valid, abort");
        return false;
    }
    // Checked for each block as well, since the length may not have been announced or may be too
    // small.
    if (maxFileBytes_ > 0 && lastDownloadedLength + curDownloadedLength + dataLength > maxFileBytes_) {
        RefuseOversize();
        return false;
    }
    if (std::fwrite(data, 1, dataLength, fs) != dataLength) {
        failure_ = "HTTP download file write failed";
        return false;
    }
    curDownloadedLength += dataLength;
    receivedDataBufferLength += dataLength;
    // Subtracting keeps the surplus for the next flush: 600000 unflushed bytes cause one flush and
    // leave 75712 counted.
    if (receivedDataBufferLength >= FlushMegaBytes) {
        receivedDataBufferLength -= FlushMegaBytes;
        std::fflush(fs);
        ++flushCount_;
    }
    return true;
}

float DownloadFileHandler::GetProgress() const {
    // With 1000 bytes on disk, 1000 announced and 500 received, the result is 1500/2000 = 0.75; -1
    // means that no size is known yet.
    const uint64_t total = lastDownloadedLength + curDownloadContentLength;
    if (total == 0) return -1.0f;
    return static_cast<float>(static_cast<double>(lastDownloadedLength + curDownloadedLength) / static_cast<double>(total));
}

bool DownloadFileHandler::CompleteContent() {
    OnDispose();
    std::error_code error;
    std::string why;
    if (!stdfs::exists(cacheFilePath, error)) {
        why = "HTTP cache file not found! path: " + cacheFilePath;
    } else {
        stdfs::rename(cacheFilePath, targetFilePath, error);  // replaces the old target in one step
        if (error) why = error.message();
    }
    if (why.empty()) return true;
    Log::LogError(fmt::format("HTTP complete download file:{0} exception: {1}", stdfs::path(targetFilePath).filename().string(), why));
    failure_ = "HTTP complete download file failed: " + why;
    return false;
}

// Clearing fs makes a second call harmless, as when the destructor follows CompleteContent.
void DownloadFileHandler::OnDispose() {
    if (!fs) return;
    std::fclose(fs);
    fs = nullptr;
}
