// Why a song cannot be played, for the player: each sentence the decoder
// and the charter give finds its text in every language, with the file's
// name in it; a sentence the game has no text for still shows, under a
// general line.

#include "classes/my_music/song_charter.h"
#include "classes/my_music/song_decoder.h"
#include "classes/my_music/song_fault.h"
#include "classes/support/booted_game_fixture.h"
#include "classes/support/song_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

class SongFaultTest : public testing::BootedGameFixture {
protected:
    SongFaultTest() : BootedGameFixture("song_fault") { fs::create_directories(userDir); }
};

TEST_F(SongFaultTest, EachSentenceHasItsTextInEveryLanguage) {
    struct Case {
        const char* sentence;
        const char* code;
        const char* english;
    };
    const Case cases[] = {
        {"The song a.ogg is longer than 20 minutes.", "MF_TOO_LONG", "a.ogg is longer than 20 minutes."},
        {"The song a.ogg is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).", "MF_NOT_AUDIO",
         "a.ogg is not in a sound format the game reads."},
        {"No steady beat could be heard in the song.", "MF_NO_BEAT",
         "No steady beat could be heard in a.ogg."},
        {"charting failed: std::bad_alloc", "MF_CHARTER_FAILED",
         "Something went wrong while charting a.ogg.\nstd::bad_alloc"},
        {"this build of the game cannot chart songs", "MF_NO_CHARTER",
         "This version of the game cannot chart songs."},
        {"The tape got tangled.", SongFault::UNKNOWN, "a.ogg cannot be charted:\nThe tape got tangled."},
        // The library's own words go below the text, untranslated.
        {"The song a.ogg is not in a sound format the game reads (MP3, Ogg, FLAC or WAV). The decoder said: "
         "Format not recognised.",
         "MF_NOT_AUDIO", "a.ogg is not in a sound format the game reads.\nFormat not recognised."},
        {"charting failed: std::bad_alloc The decoder said: out of memory", "MF_CHARTER_FAILED",
         "Something went wrong while charting a.ogg.\nstd::bad_alloc\nout of memory"},
        {"The tape got tangled. The decoder said: knot", SongFault::UNKNOWN,
         "a.ogg cannot be charted:\nThe tape got tangled.\nknot"},
        // Near misses of a known sentence are not taken for it.
        {"The song a.ogg is longer than 20 minutes", SongFault::UNKNOWN,
         "a.ogg cannot be charted:\nThe song a.ogg is longer than 20 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        const SongFault fault = SongFault::fromSentence(c.sentence, "a.ogg");
        EXPECT_EQ(fault.code, c.code);
        engine::servers().translation.setLocale("en_US");
        EXPECT_EQ(fault.text(), c.english);
        for (const char* locale : {"ja_JP", "ru_RU", "zh_CN", "vi_VN"}) {
            engine::servers().translation.setLocale(locale);
            const std::string text = fault.text();
            EXPECT_NE(text, c.english) << locale;
            EXPECT_EQ(text.find(fault.code), std::string::npos) << locale << ": no text for the code";
            if (std::string(c.english).find("a.ogg") != std::string::npos) {
                EXPECT_NE(text.find("a.ogg"), std::string::npos) << locale;
            }
        }
    }
}

TEST(SongFaultWords, TheLibrarysWordsComeOnOneLineWithoutTheFilesFolders) {
    const fs::path file = "/home/someone/music/a.ogg";
    struct Case {
        std::string words;
        std::string after;
    };
    const Case cases[] = {
        {"Format not recognised.", " The decoder said: Format not recognised."},
        {"cannot open /home/someone/music/a.ogg: no such file",
         " The decoder said: cannot open a.ogg: no such file"},
        {"in /home/someone/music somewhere", " The decoder said: in  somewhere"},
        {"two\nlines\x1b[2J", " The decoder said: two lines [2J"},
        {std::string(300, 'z'), " The decoder said: " + std::string(200, 'z') + "..."},
        // Cut before a character of several bytes, never inside it.
        {std::string(199, 'z') + "\xc3\xa9", " The decoder said: " + std::string(199, 'z') + "..."},
        {"  \n ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(SongFault::withLibraryWords("It broke.", c.words, file), "It broke." + c.after);
    }
}

// What the real decoder and charter say about broken songs is known to the
// table: a changed sentence would reach the player untranslated.
TEST_F(SongFaultTest, TheDecodersAndChartersSentencesAreKnown) {
    std::ofstream(userDir / "noise.mp3", std::ios::binary) << std::string(5000, 'x');
    std::ofstream(userDir / "noise.ogg", std::ios::binary) << std::string(5000, 'x');
    testing::writeWav(userDir / "flat.wav", 0);
    // Eight seconds of one unchanging tone: nothing to hear a beat in.
    {
        DecodedSong flat;
        flat.sampleRate = 22050;
        flat.mono.assign(8 * 22050, 0.0f);
        const ChartResult charted = chartSong(flat, {}, nullptr);
        ASSERT_FALSE(charted.chart);
        EXPECT_NE(SongFault::fromSentence(charted.fault, "flat").code, SongFault::UNKNOWN) << charted.fault;
    }
    for (const char* file : {"noise.mp3", "noise.ogg", "flat.wav"}) {
        SCOPED_TRACE(file);
        const DecodeResult decoded = decodeSong((userDir / file).string());
        std::string fault = decoded.fault;
        if (decoded.song) {
            fault = chartSong(*decoded.song, {}, nullptr).fault;
        }
        ASSERT_FALSE(fault.empty());
        const SongFault known = SongFault::fromSentence(fault, file);
        EXPECT_NE(known.code, SongFault::UNKNOWN) << fault;
        EXPECT_EQ(fault.find(userDir.string()), std::string::npos) << fault;
        // What the decoding library said about the file reaches the player.
        if (std::string_view(file) != "flat.wav") {
            EXPECT_FALSE(known.detail.empty()) << fault;
        }
    }
}

} // namespace
} // namespace tumblepaw
