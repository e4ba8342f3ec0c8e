#pragma once
// The length of an Ogg (Vorbis or Opus) or FLAC file read from its bytes
// without decoding, as parseMp3 does for an MP3: an Ogg file's first page
// names its codec, rate and channels, its last page's granule position is
// the count of samples played; a FLAC file's stream information block
// holds its rate, channels and sample count.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct OggInfo {
    enum class Codec { VORBIS, OPUS };
    Codec codec = Codec::VORBIS;
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t samples = 0; // per channel, an Opus stream's pre-skip taken off
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0.0; }
};

// Nothing when the bytes are no Ogg Vorbis or Opus stream with a last page.
std::optional<OggInfo> parseOgg(std::string_view bytes);

struct FlacInfo {
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t samples = 0; // per channel
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0.0; }
};

// Nothing when the bytes are no FLAC stream, or one that does not say how
// many samples it holds.
std::optional<FlacInfo> parseFlac(std::string_view bytes);

} // namespace engine
