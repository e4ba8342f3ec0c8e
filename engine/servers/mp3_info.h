#pragma once
// The length of an MP3 read from its bytes without decoding. A file with a
// Xing/Info tag (LAME writes one) gives its frame count in the tag; the count
// is trusted only when the tag's byte count fits the file and a frame ends
// exactly where the tag says the audio ends, so only the first and the last
// pages of the file are read. Any other file has its MPEG audio frame headers
// walked (ID3v2 tags skipped) and counted. Either way the encoder delay and
// padding of a LAME tag are taken off. Also the length of a RIFF WAV from its
// header.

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
    bool lengthFromTag = false; // the frame count came from the tag, not a walk
    // Where the counted audio ends: the byte after its last whole frame.
    // Bytes behind it are a trailing tag, a cut last frame or damage.
    std::uint64_t audioEnd = 0;
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0.0; }
};

// Where parseMp3 takes the frame count from.
enum class Mp3FrameCount {
    TagWhenConsistent, // the Xing/Info tag's count when it checks out, else a walk
    WalkEveryFrame,    // always walk every frame header (touches every page)
};

// Whether the bytes behind the audio of `info` are what a sound file may end
// with (nothing, an ID3v1, APE or Lyrics3 tag, a cut last frame), rather
// than damage: audio frames that stop long before the end of the file.
bool mp3TailIsClean(std::string_view bytes, const Mp3Info& info);

// Nothing when no valid frame is found.
std::optional<Mp3Info> parseMp3(std::string_view bytes,
                                Mp3FrameCount count = Mp3FrameCount::TagWhenConsistent);

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t samples = 0; // per channel
    double seconds() const { return sampleRate ? double(samples) / sampleRate : 0.0; }
};

std::optional<WavInfo> parseWav(std::string_view bytes);

} // namespace engine
