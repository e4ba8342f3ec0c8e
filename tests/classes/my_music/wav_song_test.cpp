// WAV files read by the game itself in the browser: each sample format
// averaged into one channel at its level, the INFO list's names, and
// damaged files refused or read as far as they are whole.

#include "classes/my_music/wav_song.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tumblepaw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `count` bytes of `value`, least significant first, as RIFF stores numbers:
// 0xFFFE in two bytes becomes FE FF. `count` may not exceed 4, because shifting a 32-bit value by
// 32 or more is undefined.
void put(Bytes& out, std::uint32_t value, int count) {
    for (int k = 0; k < count; ++k) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * k)) & 0xFF));
    }
}

// `id` must point to at least four characters; exactly four are copied, without the terminator.
// The size field holds the length before padding, so a 5-byte body says 5 but takes up 6 bytes.
void chunk(Bytes& out, const char* id, const Bytes& body) {
    out.insert(out.end(), id, id + 4);
    put(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) {
        out.push_back(0);
    }
}

// Builds the body of a format chunk, 16 bytes or 40 when extensible. Arguments are written
// unchecked, which lets the damaged-file test ask for zero channels or 12 bits.
Bytes fmt(int format, int channels, int rate, int bits, bool extensible = false) {
    Bytes f;
    put(f, extensible ? 0xFFFE : static_cast<std::uint32_t>(format), 2);
    put(f, static_cast<std::uint32_t>(channels), 2);
    put(f, static_cast<std::uint32_t>(rate), 4);
    put(f, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(f, static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(f, static_cast<std::uint32_t>(bits), 2);
    if (extensible) {
        // The 22 counts the extension bytes after this field: 2 for the valid bits, 4 for the
        // speaker mask and 16 for the GUID.
        put(f, 22, 2);
        put(f, static_cast<std::uint32_t>(bits), 2);
        put(f, 0, 4);
        put(f, static_cast<std::uint32_t>(format), 2); // the GUID's first two bytes
        f.resize(f.size() + 14, 0);
    }
    return f;
}

// Chunks go in exactly as listed, so a caller can leave one out or reorder them. The first chunk
// header starts at byte 12, an offset the damaged-file test relies on.
Bytes wav(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes body;
    for (const auto& [id, bytes] : chunks) {
        chunk(body, id, bytes);
    }
    Bytes out{'R', 'I', 'F', 'F'};
    // The RIFF size covers the four bytes of "WAVE" and the chunks, but not the eight bytes before
    // them.
    put(out, static_cast<std::uint32_t>(body.size() + 4), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// `frames` stereo frames whose left is +x and right is +x/2 (so the mono
// average is 0.75 x), x given as a fraction of full scale.
Bytes stereoSamples(int bits, bool isFloat, size_t frames, double x) {
    Bytes out;
    for (size_t f = 0; f < frames; ++f) {
        for (double v : {x, x / 2}) {
            if (isFloat && bits == 32) {
                float s = static_cast<float>(v);
                std::uint32_t raw = 0;
                std::memcpy(&raw, &s, 4);
                put(out, raw, 4);
            } else if (isFloat) {
                double s = v;
                std::uint64_t raw = 0;
                std::memcpy(&raw, &s, 8);
                // The low half goes first, so the two 4-byte writes form one little-endian 64-bit
                // number.
                put(out, static_cast<std::uint32_t>(raw), 4);
                put(out, static_cast<std::uint32_t>(raw >> 32), 4);
            } else if (bits == 8) {
                // 8-bit samples are unsigned around 128: x = 0.5 gives 192 and 160, whose mean 176
                // is 48/128 = 0.375 of full scale. An x of 1 would wrap to 0, so x stays below 1.
                out.push_back(static_cast<std::uint8_t>(128 + static_cast<int>(v * 128)));
            } else {
                const double full = static_cast<double>(1ULL << (bits - 1));
                // The step through a signed integer keeps negative samples defined and in two's
                // complement: -0.5 at 16 bits is -16384, written as 00 C0.
                put(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(v * full)), bits / 8);
            }
        }
    }
    return out;
}

TEST(WavSong, EverySampleFormatIsAveragedAtItsLevel) {
    struct Case {
        const char* what;
        int format, bits;
        bool extensible;
        double x;
    };
    const std::vector<Case> cases = {
        {"8-bit", 1, 8, false, 0.5},
        {"16-bit", 1, 16, false, -0.5},
        {"24-bit", 1, 24, false, 0.25},
        {"32-bit", 1, 32, false, -0.25},
        {"32-bit float", 3, 32, false, 0.5},
        {"64-bit float", 3, 64, false, -0.5},
        {"16-bit, extensible", 1, 16, true, 0.5},
        {"32-bit float, extensible", 3, 32, true, -0.25},
    };
    for (const Case& c : cases) {
        const Bytes file = wav({{"fmt ", fmt(c.format, 2, 8000, c.bits, c.extensible)},
                                {"data", stereoSamples(c.bits, c.format == 3, 8000, c.x)}});
        const DecodeResult got = decodeWav(file, "s.wav");
        // An assertion rather than an expectation, since the lines below dereference the song.
        ASSERT_TRUE(got.song) << c.what << ": " << got.fault;
        EXPECT_EQ(got.song->sampleRate, 8000) << c.what;
        ASSERT_EQ(got.song->mono.size(), 8000u) << c.what;
        EXPECT_NEAR(got.song->mono[0], 0.75 * c.x, 0.01) << c.what;
        // The last frame is checked as well as the first, so a wrong step between frames would
        // show up.
        EXPECT_NEAR(got.song->mono[7999], 0.75 * c.x, 0.01) << c.what;
    }
}

TEST(WavSong, TheInfoListNamesTheSong) {
    Bytes info{'I', 'N', 'F', 'O'};
    // The five-byte artist is odd in length, so the title after it is found only if the reader
    // skips the pad byte.
    chunk(info, "IART", {'B', 'a', 'n', 'd', 0});
    chunk(info, "INAM", {'C', 'a', 'f', 0xE9, 0}); // Latin-1, as many programs write it
    const Bytes file = wav({{"LIST", info}, {"fmt ", fmt(1, 1, 8000, 16)}, {"data", Bytes(16000, 0)}});
    const DecodeResult got = decodeWav(file, "s.wav");
    ASSERT_TRUE(got.song) << got.fault;
    EXPECT_EQ(got.song->artist, "Band");
    EXPECT_EQ(got.song->title, "Caf\xC3\xA9");
}

TEST(WavSong, DamagedFilesAreRefusedOrReadAsFarAsTheyGo) {
    const Bytes good = wav({{"fmt ", fmt(1, 1, 8000, 16)}, {"data", Bytes(16000, 0)}});
    // The odd cut leaves 14999 data bytes: 7499 whole two-byte frames and one stray byte to be
    // dropped.
    const Bytes cut(good.begin(), good.end() - 1001); // the data chunk says more than there is
    Bytes badAlign = good;
    // Skips the 12-byte RIFF header, the 8-byte chunk header and the 12 bytes of format fields
    // before block align. The right value here is 2.
    badAlign[12 + 8 + 12] = 7; // block align that fits no frame
    Bytes noData = wav({{"fmt ", fmt(1, 1, 8000, 16)}});
    Bytes dataFirst = wav({{"data", Bytes(16000, 0)}});
    Bytes adpcm = wav({{"fmt ", fmt(2, 1, 8000, 4)}, {"data", Bytes(100, 0)}});
    Bytes zeroChannels = wav({{"fmt ", fmt(1, 0, 8000, 16)}, {"data", Bytes(100, 0)}});
    Bytes oddBits = wav({{"fmt ", fmt(1, 1, 8000, 12)}, {"data", Bytes(100, 0)}});
    Bytes slowRate = wav({{"fmt ", fmt(1, 1, 100, 16)}, {"data", Bytes(100, 0)}});
    Bytes emptyData = wav({{"fmt ", fmt(1, 1, 8000, 16)}, {"data", {}}});
    Bytes hugeChunk = good;
    // These four bytes are the chunk's size field. A reader that added such a size to an offset in
    // 32 bits would wrap round to a small number.
    hugeChunk[12 + 4] = 0xFF; // the fmt chunk claims 4 GB
    hugeChunk[12 + 5] = 0xFF;
    hugeChunk[12 + 6] = 0xFF;
    hugeChunk[12 + 7] = 0xFF;
    struct Case {
        const char* what;
        Bytes file;
        size_t frames; // 0: refused
    };
    const std::vector<Case> cases = {
        {"whole", good, 8000},
        {"cut short", cut, (16000 - 1001) / 2},
        {"block align that fits no frame", badAlign, 0},
        {"no data chunk", noData, 0},
        {"no format chunk", dataFirst, 0},
        {"compressed (ADPCM)", adpcm, 0},
        {"no channels", zeroChannels, 0},
        {"12 bits", oddBits, 0},
        {"100 samples a second", slowRate, 0},
        {"no samples", emptyData, 0},
        {"a chunk longer than the file", hugeChunk, 0},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0},
        {"nothing", Bytes{}, 0},
    };
    for (const Case& c : cases) {
        const DecodeResult got = decodeWav(c.file, "s.wav");
        if (c.frames == 0) {
            EXPECT_FALSE(got.song) << c.what;
            // A refusal must also explain itself: the fault has to contain the file name given to
            // the decoder.
            EXPECT_NE(got.fault.find("s.wav"), std::string::npos) << c.what << ": " << got.fault;
        } else {
            ASSERT_TRUE(got.song) << c.what << ": " << got.fault;
            EXPECT_EQ(got.song->mono.size(), c.frames) << c.what;
        }
    }
}

} // namespace
} // namespace tumblepaw
