#pragma once
// The build's own sounds: short sine tones, one per name of a tone list, as 16-bit WAV clips.
// A list has one tone per line, "name [seconds]", with '#' starting a comment; the pitch comes
// from the name, so a tone sounds the same in every build.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/crypto/Bytes.h"

namespace m3sign {

class ToneGenerator {
public:
    struct Tone {
        std::string name;
        float seconds = DefaultSeconds;
    };
    static constexpr float DefaultSeconds = 0.25f;
    static constexpr float MinSeconds = 0.05f;
    static constexpr float MaxSeconds = 8.0f;
    static constexpr std::size_t MaxTones = 1000;
    static constexpr int SampleRate = 22050;

    // Throws std::runtime_error for a name that is not a plain file name, a length that is not a
    // number, or more than MaxTones tones.
    static std::vector<Tone> ReadList(const std::string& text);
    static platform::Bytes Generate(const Tone& tone);
};

}  // namespace m3sign
