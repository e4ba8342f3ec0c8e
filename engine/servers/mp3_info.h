#pragma once
// The length of an MP3 read from its bytes without decoding: MPEG audio
// frame headers are walked (ID3v2 tags skipped), samples counted, and the
// encoder delay and padding of a LAME/Xing tag taken off when there is one.
// Also the length of a RIFF WAV from its header.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Mp3Info {
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;  // audio frames, the Xing/Info frame excluded
    std::uint64_t samples = 0; // per channel, after delay and padding are removed
    int encoderDelay = 0;      // from the LAME tag, else 0
    int encoderPadding = 0;    // from the LAME tag, else 0
    bool hasXingTag = false;
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0.0; }
};

// Nothing when no valid frame is found.
std::optional<Mp3Info> parseMp3(std::string_view bytes);

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t samples = 0; // per channel
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0.0; }
};

std::optional<WavInfo> parseWav(std::string_view bytes);

} // namespace engine
