/*
 * Reads and writes PCM WAVE files held in memory. Read walks the chunks after the 12-byte header
 * until it reaches the sound data, and needs a usable format chunk before it. Write lays down a
 * fixed 44-byte header followed by 16-bit samples. Both handle numbers as little-endian bytes
 * through the small helpers.
 */
#include "platform/audio/WavFormat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

constexpr int kMaxChunks = 64;

// Lowest byte first: 44 AC 00 00 in hex reads as 44100. The caller makes sure four bytes are
// there.
uint32_t ReadU32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t ReadU16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool TagAt(const std::vector<uint8_t>& b, std::size_t at, std::string_view tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& b, std::string_view tag) { b.insert(b.end(), tag.begin(), tag.end()); }

}  // namespace

float WavInfo::lengthSeconds() const {
    // 44100 Hz, 2 channels and 16 bits make 176400 bytes per second, so 88200 bytes last 0.5
    // seconds. The 64-bit type keeps the product from overflowing in 32 bits.
    const int64_t bytesPerSecond = static_cast<int64_t>(frequency) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? static_cast<float>(static_cast<double>(dataBytes) / static_cast<double>(bytesPerSecond)) : 0.0f;
}

std::optional<WavInfo> WavFormat::Read(const std::vector<uint8_t>& file) {
    if (file.size() < 12 || !TagAt(file, 0, "RIFF") || !TagAt(file, 8, "WAVE")) return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    std::size_t at = 12;
    for (int chunk = 0; chunk < kMaxChunks && at + 8 <= file.size(); ++chunk) {
        const uint32_t size = ReadU32(file, at + 4);
        const std::size_t body = at + 8;
        // Compares with what is left of the file instead of adding size to body, so a huge size
        // can't wrap around. The loop condition guarantees body is within the file.
        if (size > file.size() - body) return std::nullopt;
        if (TagAt(file, at, "fmt ")) {
            if (size < 16 || ReadU16(file, body) != 1) return std::nullopt;  // PCM only
            info.channels = ReadU16(file, body + 2);
            info.frequency = static_cast<int32_t>(ReadU32(file, body + 4));
            info.bitsPerSample = ReadU16(file, body + 14);
            // A rate too large for int32_t turns negative and fails here, as do sample sizes that
            // aren't whole bytes.
            haveFormat = info.channels > 0 && info.frequency > 0 && info.bitsPerSample % 8 == 0 && info.bitsPerSample > 0;
        } else if (TagAt(file, at, "data")) {
            if (!haveFormat) return std::nullopt;
            info.dataBytes = size;
            return info;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: 5 bytes of body
        // take 6.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

std::vector<uint8_t> WavFormat::Write(const std::vector<int16_t>& samples, int32_t frequency, int32_t channels, std::size_t from) {
    // A start past the end gives a file with a header and no samples.
    from = std::min(from, samples.size());
    const auto dataBytes = static_cast<uint32_t>((samples.size() - from) * 2);
    const auto blockAlign = static_cast<uint16_t>(channels * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The size counts what follows this field: the 44-byte header less its first 8 bytes, plus the
    // samples.
    PutU32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, 1);  // PCM
    PutU16(b, static_cast<uint16_t>(channels));
    PutU32(b, static_cast<uint32_t>(frequency));
    PutU32(b, static_cast<uint32_t>(frequency) * blockAlign);
    PutU16(b, blockAlign);
    PutU16(b, 16);
    PutTag(b, "data");
    PutU32(b, dataBytes);
    for (std::size_t i = from; i < samples.size(); ++i) PutU16(b, static_cast<uint16_t>(samples[i]));
    return b;
}

}  // namespace platform
