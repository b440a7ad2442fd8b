/*
 * Reads tone lists into names and lengths, and renders a tone as a WAV clip by computing each
 * sample. Everything follows from the name and the length, with no random source or stored state.
 */
#include "ToneGenerator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "platform/audio/WavFormat.h"

namespace m3sign {

namespace {

// The name becomes a file name under the sounds folder, so separators are refused, and so is a
// leading dot, which rules out "..".
bool PlainName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; });
}

// A note of the pentatonic scale from 220 Hz up, picked by the name's FNV-1a hash.
float PitchOf(const std::string& name) {
    // The remainder by 5 picks the step and the quotient picks the octave. A hash of 7 gives step
    // 4 in octave 1, which is 16 semitones or about 554 Hz. The highest note is 33 semitones up,
    // about 1480 Hz.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    static constexpr int kSteps[] = {0, 2, 4, 7, 9};
    const int octave = static_cast<int>((hash / 5) % 3);
    const int semitones = kSteps[hash % 5] + 12 * octave;
    return 220.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

}  // namespace

std::vector<ToneGenerator::Tone> ToneGenerator::ReadList(const std::string& text) {
    std::vector<Tone> tones;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Tone tone;
        if (!(words >> tone.name)) continue;
        if (!PlainName(tone.name)) throw std::runtime_error("tone list: not a plain name: " + tone.name);
        std::string seconds;
        if (words >> seconds) {
            float value = 0.0f;
            const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
            // The whole word has to be a number, so "0.5s" is refused. from_chars also accepts
            // "inf" and "nan", hence the finite test.
            if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(value))
                throw std::runtime_error("tone list: not a length in seconds: " + seconds);
            // Out-of-range lengths are adjusted, not refused: 20 becomes 8 seconds.
            tone.seconds = std::clamp(value, MinSeconds, MaxSeconds);
        }
        if (tones.size() >= MaxTones) throw std::runtime_error("tone list: more than 1000 tones");
        tones.push_back(std::move(tone));
    }
    return tones;
}

platform::Bytes ToneGenerator::Generate(const Tone& tone) {
    const auto count = static_cast<std::size_t>(tone.seconds * SampleRate);
    const float pitch = PitchOf(tone.name);
    const float fade = std::min(0.01f, tone.seconds / 4.0f) * SampleRate;  // no clicks at the ends
    std::vector<int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float edge = std::min(static_cast<float>(i), static_cast<float>(count - 1 - i));
        // A short linear ramp at both ends, times a slow decay from full to half volume. A tone of
        // 0.25 s has 5512 samples and ramps over about 220 of them.
        const float envelope = std::min(1.0f, edge / fade) * (1.0f - 0.5f * static_cast<float>(i) / static_cast<float>(count));
        samples[i] = static_cast<int16_t>(9000.0f * envelope * std::sin(2.0f * std::numbers::pi_v<float> * pitch * t));
    }
    return platform::WavFormat::Write(samples, SampleRate);
}

}  // namespace m3sign
