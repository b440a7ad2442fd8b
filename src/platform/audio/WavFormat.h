#pragma once
// The RIFF WAVE container of uncompressed PCM sound: read its format and length, write 16-bit
// clips (the build's tone generator and the tests make their sounds this way).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct WavInfo {
    int32_t channels = 0;
    int32_t frequency = 0;
    int32_t bitsPerSample = 0;
    uint32_t dataBytes = 0;

    float lengthSeconds() const;
};

class WavFormat {
public:
    // The format of a well-formed PCM file; nullopt for anything else (walks at most 64 chunks).
    static std::optional<WavInfo> Read(const std::vector<uint8_t>& file);
    // A 16-bit file of the samples (interleaved by channel) from the sample at `from` on.
    static std::vector<uint8_t> Write(const std::vector<int16_t>& samples, int32_t frequency, int32_t channels = 1,
                                      std::size_t from = 0);
};

}  // namespace platform
