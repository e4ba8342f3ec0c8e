#include "classes/my_music/song_decoder.h"
#include "classes/my_music/song_fault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tumblepaw {
namespace {

const std::string FIXTURES = std::string(TUMBLEPAW_FIXTURES_DIR) + "/my_music/";

struct DecodeCase {
    const char* file;
    const char* artist;
    const char* title;
};

class SongDecoderFormats : public testing::TestWithParam<DecodeCase> {};

// Every format gives the whole tone, mono at the file's rate, and the tags
// it carries; without a title the file's name stands in.
TEST_P(SongDecoderFormats, GivesTheWholeSongAndItsTags) {
    const DecodeCase& c = GetParam();
    const DecodeResult r = decodeSong(FIXTURES + c.file);
    ASSERT_TRUE(r.song) << r.fault;
    EXPECT_EQ(r.song->sampleRate, 22050);
    // Exactly the 1.5 s tone: an MP3 decoded without cutting the encoder's
    // delay and padding would be longer, and every note charted late.
    EXPECT_EQ(r.song->mono.size(), 33075U);
    EXPECT_EQ(r.song->artist, c.artist);
    EXPECT_EQ(r.song->title, c.title);
    float peak = 0.0f;
    for (float s : r.song->mono) {
        peak = std::max(peak, std::abs(s));
    }
    // The tone is at -8 dB (0.4); silence or a clipped mess would be a fault.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Files, SongDecoderFormats,
                         testing::Values(DecodeCase{"song_tagged.mp3", "Fixture Band", "Click Song"},
                                         DecodeCase{"song_untagged.mp3", "", "song_untagged"},
                                         DecodeCase{"song_tagged.ogg", "Fixture Band", "song_tagged"},
                                         DecodeCase{"song_tagged.flac", "", "Click Song"},
                                         DecodeCase{"song_plain.wav", "", "song_plain"}),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

std::string writeFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("song_decoder_test_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line: a sentence, then what the decoding library said, if anything.
void expectOneSentenceFault(const DecodeResult& r) {
    EXPECT_FALSE(r.song);
    ASSERT_FALSE(r.fault.empty());
    const std::string sentence = r.fault.substr(0, r.fault.find(SongFault::LIBRARY_SAID));
    ASSERT_FALSE(sentence.empty());
    EXPECT_EQ(sentence.back(), '.');
    EXPECT_EQ(r.fault.find('\n'), std::string::npos);
}

TEST(SongDecoder, UnreadableInputGivesAOneSentenceFault) {
    const std::string mp3 = readBytes(FIXTURES + "song_tagged.mp3");
    const std::string cases[] = {
        "/nonexistent/folder/song.mp3",
        std::filesystem::temp_directory_path().string(),
        writeFile("empty.mp3", ""),
        writeFile("text.mp3", "this is a shopping list, not a song\n"),
        writeFile("head.mp3", mp3.substr(0, 200)),
        // A real but too short sound: 0.1 s.
        std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/click_22k.wav",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        const DecodeResult r = decodeSong(path);
        expectOneSentenceFault(r);
        EXPECT_NE(r.fault.find(std::filesystem::path(path).filename().string()), std::string::npos);
        EXPECT_EQ(r.fault.find(std::filesystem::path(path).parent_path().string() + "/"), std::string::npos);
    }
}

// Truncated and damaged files of every format never crash the decoder: it
// gives a song or a fault, never both, never neither.
TEST(SongDecoder, DamagedFilesGiveASongOrAFault) {
    std::mt19937 random(20261230);
    for (const char* file : {"song_tagged.mp3", "song_tagged.ogg", "song_tagged.flac", "song_plain.wav"}) {
        const std::string bytes = readBytes(FIXTURES + file);
        const std::string ext = std::filesystem::path(file).extension().string();
        for (int round = 0; round < 24; ++round) {
            std::string damaged = bytes.substr(0, random() % bytes.size());
            if (round % 2 == 1) {
                damaged = bytes;
                for (int flips = 0; flips < 40; ++flips) {
                    damaged[random() % damaged.size()] = static_cast<char>(random());
                }
            }
            const std::string path = writeFile("damaged" + ext, damaged);
            SCOPED_TRACE(std::string(file) + " round " + std::to_string(round));
            const DecodeResult r = decodeSong(path);
            EXPECT_NE(r.song.has_value(), !r.fault.empty());
            if (r.song) {
                EXPECT_GT(r.song->sampleRate, 0);
                EXPECT_GE(r.song->mono.size(), static_cast<std::size_t>(r.song->sampleRate));
            }
        }
    }
}

} // namespace
} // namespace tumblepaw
