#include "engine/servers/mp3_info.h"

#include <array>
#include <cstring>

namespace engine {

namespace {

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

enum class Version { MPEG1, MPEG2, MPEG25 };

struct FrameHeader {
    Version version = Version::MPEG1;
    int layer = 3;
    int sampleRate = 0;
    int channels = 2;
    int samplesPerFrame = 0;
    int bitrateIndex = 0;
    std::size_t frameBytes = 0;
    std::size_t sideInfoBytes = 0;
};

// Bit rates in kbit/s by [row][index]: rows are V1 L1, V1 L2, V1 L3, V2 L1, V2 L2/L3.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

long bitrateOf(Version version, int layer, int bitrateIndex) {
    bool v1 = version == Version::MPEG1;
    int row = v1 ? layer - 1 : (layer == 1 ? 3 : 4);
    return kBitrates[row][bitrateIndex] * 1000L;
}

// Bytes of one frame of this version, layer and rate at a bit rate index.
std::size_t frameSize(Version version, int layer, int sampleRate, int bitrateIndex, int padding) {
    bool v1 = version == Version::MPEG1;
    long bitrate = bitrateOf(version, layer, bitrateIndex);
    if (layer == 1) {
        return std::size_t((12 * bitrate / sampleRate + padding) * 4);
    }
    if (layer == 2 || v1) {
        return std::size_t(144 * bitrate / sampleRate + padding);
    }
    return std::size_t(72 * bitrate / sampleRate + padding);
}

// The average frame size before rounding, in bytes times the sample rate
// (frames average this when their padding is set as the standard asks).
std::int64_t exactFrameSizeTimesRate(Version version, int layer, int bitrateIndex) {
    int coefficient = layer == 1 ? 48 : (layer == 2 || version == Version::MPEG1) ? 144 : 72;
    return std::int64_t(coefficient) * bitrateOf(version, layer, bitrateIndex);
}

// Decodes the four header bytes at `p`; false for anything that is not a
// valid MPEG audio frame header (free-format bit rate included).
bool decodeHeader(const unsigned char* p, FrameHeader& out) {
    std::uint32_t h = be32(p);
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return false;
    int versionBits = (h >> 19) & 3;
    int layerBits = (h >> 17) & 3;
    int bitrateIndex = (h >> 12) & 15;
    int rateIndex = (h >> 10) & 3;
    int padding = (h >> 9) & 1;
    int channelMode = (h >> 6) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    out.version = versionBits == 3 ? Version::MPEG1 : versionBits == 2 ? Version::MPEG2 : Version::MPEG25;
    out.layer = 4 - layerBits;
    int divisor = out.version == Version::MPEG1 ? 1 : out.version == Version::MPEG2 ? 2 : 4;
    out.sampleRate = kSampleRates[rateIndex] / divisor;
    out.channels = channelMode == 3 ? 1 : 2;
    bool v1 = out.version == Version::MPEG1;
    out.samplesPerFrame = out.layer == 1 ? 384 : (out.layer == 2 || v1) ? 1152 : 576;
    out.bitrateIndex = bitrateIndex;
    out.frameBytes = frameSize(out.version, out.layer, out.sampleRate, bitrateIndex, padding);
    if (out.layer == 3)
        out.sideInfoBytes = v1 ? (out.channels == 1 ? 17 : 32) : (out.channels == 1 ? 9 : 17);
    return out.frameBytes >= 4;
}

// True when a valid header of the same stream (rate and layer) sits at `p`.
bool sameStreamAt(const unsigned char* p, const FrameHeader& first, FrameHeader& out) {
    return decodeHeader(p, out) && out.sampleRate == first.sampleRate && out.layer == first.layer;
}

// Skips ID3v2 tags (there may be several) at the start of the file.
std::size_t skipId3v2(std::string_view bytes) {
    std::size_t pos = 0;
    while (bytes.size() >= pos + 10 && bytes.compare(pos, 3, "ID3") == 0) {
        auto p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80)
            break;
        std::size_t size =
            (std::size_t(p[6]) << 21) | (std::size_t(p[7]) << 14) | (std::size_t(p[8]) << 7) | p[9];
        bool footer = p[5] & 0x10;
        pos += 10 + size + (footer ? 10 : 0);
    }
    return pos;
}

// The audio frames behind a Xing/Info tag that are checked to follow one
// another (a few kilobytes: the first pages of the file).
constexpr int kFramesCheckedAtStart = 8;

struct XingTag {
    bool present = false;
    bool constantBitRate = false; // "Info" rather than "Xing"
    bool hasFrames = false;
    bool hasBytes = false;
    std::uint32_t frames = 0; // audio frames, the tag's own frame not counted (LAME's rule)
    std::uint32_t bytes = 0;  // from the tag frame's first byte to the end of the audio
    bool hasLame = false;
    int delay = 0;
    int padding = 0;
};

// Reads a Xing/Info tag (and LAME's extension) from the first frame.
XingTag readXing(const unsigned char* frame, const FrameHeader& h) {
    XingTag tag;
    if (h.layer != 3)
        return tag;
    std::size_t at = 4 + h.sideInfoBytes;
    if (at + 8 > h.frameBytes)
        return tag;
    const unsigned char* x = frame + at;
    if (std::memcmp(x, "Xing", 4) != 0 && std::memcmp(x, "Info", 4) != 0)
        return tag;
    tag.present = true;
    tag.constantBitRate = std::memcmp(x, "Info", 4) == 0;
    std::uint32_t flags = be32(x + 4);
    std::size_t off = 8;
    if ((flags & 1) && at + off + 4 <= h.frameBytes) {
        tag.hasFrames = true;
        tag.frames = be32(x + off);
        off += 4;
    }
    if ((flags & 2) && at + off + 4 <= h.frameBytes) {
        tag.hasBytes = true;
        tag.bytes = be32(x + off);
        off += 4;
    }
    if (flags & 4)
        off += 100; // seek table
    if (flags & 8)
        off += 4; // quality
    // LAME extension: 9 bytes of encoder version, then 12 bytes, then the
    // 3 bytes of delay (12 bits) and padding (12 bits).
    if (at + off + 24 <= h.frameBytes) {
        const unsigned char* lame = x + off;
        if (std::memcmp(lame, "LAME", 4) == 0 || std::memcmp(lame, "Lavc", 4) == 0 ||
            std::memcmp(lame, "Lavf", 4) == 0) {
            const unsigned char* d = lame + 21;
            tag.hasLame = true;
            tag.delay = (d[0] << 4) | (d[1] >> 4);
            tag.padding = ((d[1] & 0x0F) << 8) | d[2];
        }
    }
    return tag;
}

// The tag's frame count when the file bears it out, checked at both ends of
// the audio only: the tag gives both counts; its byte count fits in the file
// (a cut file fails here); the frames are of sizes some bit rate gives; a
// frame of the stream ends exactly where the byte count says the audio ends;
// and no frame follows it (audio the tag does not count). Nothing otherwise,
// and the caller walks the frames.
std::optional<std::uint64_t> trustedTagFrames(const unsigned char* data, std::size_t size, std::size_t tagAt,
                                              const FrameHeader& first, const XingTag& tag) {
    if (!tag.hasFrames || !tag.hasBytes || tag.frames == 0 || tag.bytes > size - tagAt)
        return std::nullopt;
    std::size_t audioStart = tagAt + first.frameBytes;
    std::size_t end = tagAt + tag.bytes;
    if (end < audioStart + 4)
        return std::nullopt;
    std::uint64_t audioBytes = end - audioStart;
    std::size_t smallest = frameSize(first.version, first.layer, first.sampleRate, 1, 0);
    std::size_t largest = frameSize(first.version, first.layer, first.sampleRate, 14, 1);
    if (audioBytes < std::uint64_t(tag.frames) * smallest || audioBytes > std::uint64_t(tag.frames) * largest)
        return std::nullopt;
    FrameHeader audio;
    if (!sameStreamAt(data + audioStart, first, audio))
        return std::nullopt;
    if (tag.constantBitRate) {
        // Padding keeps a constant bit rate's frames at their exact average
        // size, so the audio's bytes fix the frame count: n frames of the
        // exact size, within two slots (one frame more or less is hundreds
        // of bytes away).
        std::int64_t exactTimesRate = exactFrameSizeTimesRate(first.version, first.layer, audio.bitrateIndex);
        std::int64_t slot = first.layer == 1 ? 4 : 1;
        std::int64_t off =
            std::int64_t(audioBytes) * first.sampleRate - std::int64_t(tag.frames) * exactTimesRate;
        if (off < -2 * slot * first.sampleRate || off > 2 * slot * first.sampleRate)
            return std::nullopt;
    }
    bool lastFrameEndsThere = false;
    std::size_t lowest = end - audioStart > largest ? end - largest : audioStart;
    for (std::size_t p = end - 4 + 1; p-- > lowest;) {
        FrameHeader h;
        if (data[p] == 0xFF && sameStreamAt(data + p, first, h) && p + h.frameBytes == end) {
            lastFrameEndsThere = true;
            break;
        }
    }
    FrameHeader after;
    if (!lastFrameEndsThere || (end + 4 <= size && sameStreamAt(data + end, first, after)))
        return std::nullopt;
    return tag.frames;
}

// Whether the first audio frames (up to `count`) follow one another from
// `pos` on, as the frames of one stream do. A file with a good first frame
// and a tag that checks out at the far end can still be damaged straight
// behind its start; this looks at the first pages only.
bool firstFramesChain(const unsigned char* data, std::size_t size, std::size_t pos, const FrameHeader& first,
                      int count) {
    for (int i = 0; i < count && pos + 4 <= size; ++i) {
        FrameHeader h;
        if (!sameStreamAt(data + pos, first, h))
            return false;
        pos += h.frameBytes;
    }
    return true;
}

struct WalkResult {
    std::uint64_t frames = 0;
    std::uint64_t samples = 0;
    std::size_t end = 0; // the byte after the last whole frame
};

// Counts the whole frames of the stream from `pos` on.
WalkResult walkFrames(const unsigned char* data, std::size_t size, std::size_t pos,
                      const FrameHeader& first) {
    WalkResult walked;
    walked.end = pos;
    while (pos + 4 <= size) {
        FrameHeader h;
        if (!sameStreamAt(data + pos, first, h))
            break; // an ID3v1 tag ("TAG") or trailing junk ends the audio
        if (pos + h.frameBytes > size)
            break; // a cut last frame is not counted
        ++walked.frames;
        walked.samples += std::uint64_t(h.samplesPerFrame);
        pos += h.frameBytes;
        walked.end = pos;
    }
    return walked;
}

} // namespace

std::optional<Mp3Info> parseMp3(std::string_view bytes, Mp3FrameCount count) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    std::size_t pos = skipId3v2(bytes);

    // Find the first header that is followed by a second consistent one (or
    // by the end of the file), so stray 0xFF bytes in junk are not taken.
    FrameHeader first;
    bool found = false;
    for (; pos + 4 <= size; ++pos) {
        if (data[pos] != 0xFF || !decodeHeader(data + pos, first))
            continue;
        std::size_t next = pos + first.frameBytes;
        FrameHeader second;
        if (next + 4 > size || sameStreamAt(data + next, first, second)) {
            found = true;
            break;
        }
    }
    if (!found || pos + first.frameBytes > size)
        return std::nullopt;

    Mp3Info info;
    info.sampleRate = first.sampleRate;
    info.channels = first.channels;
    XingTag xing = readXing(data + pos, first);
    std::uint64_t total = 0;
    if (xing.present) {
        info.hasXingTag = true;
        info.encoderDelay = xing.delay;
        info.encoderPadding = xing.padding;
        if (count == Mp3FrameCount::TagWhenConsistent) {
            auto frames = trustedTagFrames(data, size, pos, first, xing);
            if (frames &&
                firstFramesChain(data, size, pos + first.frameBytes, first, kFramesCheckedAtStart)) {
                info.frames = *frames;
                info.lengthFromTag = true;
                info.audioEnd = pos + xing.bytes;
                total = *frames * std::uint64_t(first.samplesPerFrame);
            }
        }
        pos += first.frameBytes; // the tag frame holds no audio
    }
    if (!info.lengthFromTag) {
        WalkResult walked = walkFrames(data, size, pos, first);
        info.frames = walked.frames;
        info.audioEnd = walked.end;
        total = walked.samples;
    }
    if (info.frames == 0)
        return std::nullopt;
    // The decoder's own delay (529 samples) shifts the start and the end
    // alike, so the playable length is the frames' samples less the
    // encoder's delay and padding.
    std::uint64_t trim = std::uint64_t(info.encoderDelay) + std::uint64_t(info.encoderPadding);
    info.samples = total > trim ? total - trim : 0;
    return info;
}

bool mp3TailIsClean(std::string_view bytes, const Mp3Info& info) {
    if (info.audioEnd >= bytes.size())
        return true;
    std::string_view tail = bytes.substr(std::size_t(info.audioEnd));
    for (std::string_view tag : {"TAG", "APETAGEX", "LYRICSBEGIN", "ID3", "3DI"})
        if (tail.substr(0, tag.size()) == tag)
            return true;
    // A cut last frame: a frame header with less than a frame behind it.
    FrameHeader h;
    const auto* p = reinterpret_cast<const unsigned char*>(tail.data());
    if (tail.size() >= 4 && decodeHeader(p, h) && h.sampleRate == info.sampleRate &&
        tail.size() < h.frameBytes)
        return true;
    return tail.size() < 4;
}

std::optional<WavInfo> parseWav(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(pos, 4);
        std::size_t chunk = le32(p + pos + 4);
        std::size_t body = pos + 8;
        if (id == "fmt " && chunk >= 16 && body + 16 <= bytes.size()) {
            info.channels = le16(p + body + 2);
            info.sampleRate = int(le32(p + body + 4));
            info.bitsPerSample = le16(p + body + 14);
            haveFormat = info.channels > 0 && info.sampleRate > 0 && info.bitsPerSample > 0;
        } else if (id == "data" && haveFormat) {
            std::size_t available = std::min(chunk, bytes.size() - body);
            std::size_t frameBytes = std::size_t(info.channels) * ((info.bitsPerSample + 7) / 8);
            info.samples = available / frameBytes;
            return info;
        }
        pos = body + chunk + (chunk & 1);
    }
    return std::nullopt;
}

} // namespace engine
