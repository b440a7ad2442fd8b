#pragma once
// Streams a download into the partial file "<target>_dl" and moves it over the target when the
// transfer succeeds. A partial file from an earlier transfer is resumed only when the server
// answers 206 for exactly the range asked; a 200 starts the file over, and the body of an error
// status is never written.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/net/http/WebRequest.h"

class DownloadFileHandler : public platform::DownloadHandler {
public:
    static constexpr const char* TEMP_SUFFIX = "_dl";
    static constexpr uint64_t FlushMegaBytes = 524288;
    static constexpr std::size_t ReceiveBufferSize = 262144;

    explicit DownloadFileHandler(const std::string& filePath);
    ~DownloadFileHandler() override;

    void ReceiveResponseHead(long status, const Headers& headers) override;
    void ReceiveContentLengthHeader(uint64_t contentLength) override;
    bool ReceiveData(const uint8_t* data, std::size_t dataLength) override;
    bool CompleteContent() override;
    float GetProgress() const override;
    std::string FailureText() const override { return failure_; }
    void OnDispose();
    // The file may not grow past this many bytes (0: no cap); a longer answer fails and the
    // partial file starts over.
    void SetMaxFileBytes(uint64_t bytes) { maxFileBytes_ = bytes; }

    uint64_t DownloadedLength() const { return lastDownloadedLength + curDownloadedLength; }
    uint64_t ContentLength() const { return lastDownloadedLength + curDownloadContentLength; }
    // How many flushes ran (the file is flushed after every 512 KiB, not after every block).
    int32_t FlushCount() const { return flushCount_; }

private:
    bool Restart();
    void RefuseOversize();

    std::string targetFilePath;
    std::string cacheFilePath;
    std::FILE* fs = nullptr;
    uint64_t receivedDataBufferLength = 0;
    uint64_t lastDownloadedLength = 0;
    uint64_t curDownloadedLength = 0;
    uint64_t curDownloadContentLength = 0;
    // What becomes of the body of the current response.
    enum class BodyUse { Write, Discard, Refuse };
    BodyUse bodyUse_ = BodyUse::Write;
    int32_t flushCount_ = 0;
    uint64_t maxFileBytes_ = 0;
    std::string failure_ = "HTTP received data but not stream valid, abort";
};
