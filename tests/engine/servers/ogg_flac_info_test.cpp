// Lengths of Ogg and FLAC files from their headers: the true sample count
// of whole files, and nothing (never a read past the end) for cut or
// foreign bytes.

#include "engine/servers/ogg_flac_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

const std::string FIXTURES = std::string(TUMBLEPAW_FIXTURES_DIR) + "/my_music/";

std::string bytesOf(const std::string& name) {
    std::ifstream in(FIXTURES + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The fixtures hold a 1.5 s tone at 22050 Hz.
TEST(OggFlacInfo, WholeFilesGiveTheirSampleCount) {
    const std::optional<OggInfo> ogg = parseOgg(bytesOf("song_tagged.ogg"));
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->codec, OggInfo::Codec::VORBIS);
    EXPECT_EQ(ogg->sampleRate, 22050);
    EXPECT_EQ(ogg->samples, 33075u);
    const std::optional<FlacInfo> flac = parseFlac(bytesOf("song_tagged.flac"));
    ASSERT_TRUE(flac);
    EXPECT_EQ(flac->sampleRate, 22050);
    EXPECT_EQ(flac->samples, 33075u);
    EXPECT_DOUBLE_EQ(flac->seconds(), 1.5);
    // Neither takes the other's bytes, nor an MP3's.
    EXPECT_FALSE(parseOgg(bytesOf("song_tagged.flac")));
    EXPECT_FALSE(parseFlac(bytesOf("song_tagged.ogg")));
    EXPECT_FALSE(parseOgg(bytesOf("song_tagged.mp3")));
    EXPECT_FALSE(parseFlac(bytesOf("song_tagged.mp3")));
}

TEST(OggFlacInfo, CutFilesNeverReadPastTheirEnd) {
    const std::string ogg = bytesOf("song_tagged.ogg");
    const std::string flac = bytesOf("song_tagged.flac");
    // Every cut of the headers (the sanitizer build sees any overread).
    for (size_t size = 0; size < 200; ++size) {
        SCOPED_TRACE(size);
        const std::optional<OggInfo> cutOgg = parseOgg(std::string_view(ogg).substr(0, size));
        EXPECT_FALSE(cutOgg && cutOgg->samples > 33075u);
        const std::optional<FlacInfo> cutFlac = parseFlac(std::string_view(flac).substr(0, size));
        if (size < 42) {
            EXPECT_FALSE(cutFlac);
        }
    }
    // An Ogg file cut midway says less than the whole, never more.
    const std::optional<OggInfo> half = parseOgg(std::string_view(ogg).substr(0, ogg.size() / 2));
    if (half) {
        EXPECT_LT(half->samples, 33075u);
    }
    EXPECT_FALSE(parseOgg(std::string(4096, 'O')));
    EXPECT_FALSE(parseFlac("fLaC" + std::string(60, '\0')));
}

} // namespace
} // namespace engine
