/*
 * Turns the bytes of a WAV file into one channel of float samples, plus the title and artist where
 * the file has them. decodeWav() checks the header, then walks the chunks once, noting the format,
 * the sample bytes and the tags. It converts samples only after that walk, so the format and data
 * chunks may come in either order. readInfo() walks the nested tag list in much the same way. A
 * failure returns early with a fault sentence and no song assigned.
 */
#include "classes/my_music/wav_song.h"

#include "classes/my_music/song_tags.h"

#include <cmath>
#include <cstring>

namespace tumblepaw {

namespace {

// Reads `count` bytes, at most 4, lowest first: 44 AC gives 0xAC44, which is 44100. Neither this
// nor idIs() checks bounds, so callers make sure of the room first.
std::uint32_t little(std::span<const std::uint8_t> b, size_t at, size_t count) {
    std::uint32_t value = 0;
    for (size_t k = 0; k < count; ++k) {
        value |= static_cast<std::uint32_t>(b[at + k]) << (8 * k);
    }
    return value;
}

bool idIs(std::span<const std::uint8_t> b, size_t at, const char* id) {
    return std::memcmp(b.data() + at, id, 4) == 0;
}

enum class Coding { NONE, INTEGER, FLOAT };

// One sample from -1 to 1.
float sampleAt(const std::uint8_t* p, Coding coding, int bits) {
    if (coding == Coding::FLOAT) {
        if (bits == 32) {
            float f = 0;
            std::memcpy(&f, p, 4);
            // One NaN or infinity would spoil the whole frame's average, so it counts as silence.
            return std::isfinite(f) ? f : 0.0f;
        }
        double d = 0;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
    }
    switch (bits) {
    case 8:
        // The only unsigned one.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word so that the sample's sign bit becomes the
        // word's: 00 00 80 becomes 0x80000000, which is -1.
        const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                                         static_cast<std::uint32_t>(p[2]) << 24);
        return static_cast<float>(v / 2147483648.0);
    }
    default: {
        const std::int32_t v =
            static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        return static_cast<float>(v / 2147483648.0);
    }
    }
}

void readInfo(std::span<const std::uint8_t> list, DecodedSong& song) {
    // "INFO", then chunks of text: INAM the title, IART the artist.
    if (list.size() < 4 || !idIs(list, 0, "INFO")) {
        return;
    }
    size_t at = 4;
    while (at + 8 <= list.size()) {
        const std::uint32_t size = little(list, at + 4, 4);
        // The loop condition keeps this subtraction from wrapping below zero. An entry that claims
        // more than is left ends the list, but tags read before it stay.
        if (size > list.size() - at - 8) {
            return;
        }
        const std::span<const std::uint8_t> text = list.subspan(at + 8, size);
        // Written as the system's code page by most programs, UTF-8 by the
        // rest: UTF-8 where it is valid, else Latin-1.
        std::string value = tagText(text, 3);
        // These three bytes are U+FFFD in UTF-8, taken as the sign that the text was not valid
        // UTF-8.
        if (value.find("\xEF\xBF\xBD") != std::string::npos) {
            value = tagText(text, 0);
        }
        // The first non-empty entry of a kind wins; later ones are ignored.
        if (idIs(list, at, "INAM") && song.title.empty()) {
            song.title = value;
        } else if (idIs(list, at, "IART") && song.artist.empty()) {
            song.artist = value;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 advances
        // 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
}

} // namespace

bool looksLikeWav(std::span<const std::uint8_t> file) {
    return file.size() >= 12 && idIs(file, 0, "RIFF") && idIs(file, 8, "WAVE");
}

DecodeResult decodeWav(std::span<const std::uint8_t> file, const std::string& name) {
    DecodeResult result;
    if (!looksLikeWav(file)) {
        result.fault =
            "The song " + name + " is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).";
        return result;
    }
    DecodedSong song;
    Coding coding = Coding::NONE;
    int channels = 0;
    int bits = 0;
    size_t frameBytes = 0;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = little(file, at + 4, 4);
        // A file cut short (or written while it streamed, with a size that
        // was never filled in) keeps what it has.
        const size_t room = file.size() - at - 8;
        const std::span<const std::uint8_t> chunk = file.subspan(at + 8, std::min<size_t>(size, room));
        if (idIs(file, at, "fmt ") && chunk.size() >= 16) {
            std::uint32_t format = little(chunk, 0, 2);
            channels = static_cast<int>(little(chunk, 2, 2));
            song.sampleRate = static_cast<int>(little(chunk, 4, 4));
            const std::uint32_t blockAlign = little(chunk, 12, 2);
            bits = static_cast<int>(little(chunk, 14, 2));
            if (format == 0xFFFE && chunk.size() >= 26) {
                // The extensible format names the real one in its GUID.
                format = little(chunk, 24, 2);
            }
            coding = format == 1 ? Coding::INTEGER : format == 3 ? Coding::FLOAT : Coding::NONE;
            const bool bitsOk = coding == Coding::INTEGER
                                    ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                    : (bits == 32 || bits == 64);
            frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            // Samples must be tightly packed: 16-bit stereo needs a blockAlign of 4, while 24-bit
            // stereo in 4-byte slots (8, not 6) is refused. Past this check frameBytes is at least
            // 1, so the division after the loop cannot be by zero.
            if (coding == Coding::NONE || !bitsOk || channels < 1 || channels > 32 ||
                blockAlign != frameBytes) {
                result.fault = "The song " + name + " has no sound the game can play.";
                return result;
            }
        } else if (idIs(file, at, "data")) {
            data = chunk;
            haveData = true;
        } else if (idIs(file, at, "LIST")) {
            readInfo(chunk, song);
        }
        // This chunk ran to the end of the file, so no header can follow it.
        if (size > room) {
            break;
        }
        at += 8 + size + (size & 1);
    }
    if (coding == Coding::NONE || !haveData) {
        result.fault = "The song " + name + " has no sound the game can play.";
        return result;
    }
    // A stored rate too big for an int has turned negative by now and fails the lower bound.
    if (song.sampleRate < 8000 || song.sampleRate > 384000) {
        result.fault = "The song " + name + " has no sound the game can play.";
        return result;
    }
    // A partial last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
    const size_t frames = data.size() / frameBytes;
    if (frames == 0) {
        result.fault = "The song " + name + " has no sound the game can play.";
        return result;
    }
    // Checked before the resize, so an overlong song gets no sample buffer.
    if (static_cast<double>(frames) > MAX_SONG_SECONDS * song.sampleRate) {
        result.fault = "The song " + name + " is longer than 20 minutes.";
        return result;
    }
    song.mono.resize(frames);
    const size_t sampleBytes = static_cast<size_t>(bits / 8);
    for (size_t f = 0; f < frames; ++f) {
        const std::uint8_t* frame = data.data() + f * frameBytes;
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += sampleAt(frame + static_cast<size_t>(c) * sampleBytes, coding, bits);
        }
        song.mono[f] = sum / static_cast<float>(channels);
    }
    result.song = std::move(song);
    return result;
}

} // namespace tumblepaw
