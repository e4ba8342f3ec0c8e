// The real binary plays a level from the command line: the loading lines
// in the library's order, the director's boot, the level, and the line of
// the beatmap's end; and a level whose data is broken still runs.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tumblepaw::testing::ProgramRun;
using tumblepaw::testing::runHeadless;

std::filesystem::path scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tumblepaw_level_e2e_" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

const char* const TRACKS[] = {
    "beats/vanilla/102/trk.mp3", "beats/vanilla/002/trk.mp3", "beats/vanilla/101/trk.mp3",
    "beats/vanilla/001/1.mp3",   "beats/vanilla/105/trk.mp3", "beats/vanilla/003/trk.mp3",
    "beats/vanilla/104/trk.mp3", "beats/vanilla/004/trk.mp3", "beats/hell/103/trk.mp3",
    "beats/hell/002/trk.mp3",    "beats/hell/102/trk.mp3",    "beats/hell/001/trk.mp3",
    "beats/hell/104/trk.mp3",    "beats/hell/004/trk.mp3",    "beats/hell/101/trk.mp3",
    "beats/hell/003/trk.mp3",    "beats/tutorial/101/trk.mp3"};

TEST(LevelPlay, PlaysTheFirstVanillaTrackFromTheCommandLine) {
    if (!std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) / TRACKS[0])) {
        GTEST_SKIP() << "no packaged content";
    }
    auto dir = scratch("play");
    ProgramRun r = runHeadless("--play vanilla:0:0 --autoplay --seconds 170", dir);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The font manager, a global node made before the splash, speaks first.
    size_t first = 0;
    while (first < r.out.size() && r.out[first].rfind("PUXFontManager: generated font resource ", 0) == 0) {
        ++first;
    }
    ASSERT_GE(r.out.size(), first + 18);
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(r.out[first + i], std::string("BeatmapParser: loading beatmap from ") + TRACKS[i]);
    }
    // Then the director's boot (its locale line among it), then the level.
    size_t locale = 0, ended = 0;
    for (size_t i = first + 17; i < r.out.size(); ++i) {
        if (r.out[i].rfind("ResourceLoader: locale is ", 0) == 0) {
            locale = i;
        }
        if (r.out[i] == "LevelController: beatmap ended") {
            EXPECT_EQ(ended, 0u) << "printed twice";
            ended = i;
        }
    }
    EXPECT_GT(locale, 0u);
    EXPECT_GT(ended, locale);
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(LevelPlay, BrokenBeatmapDataIsReportedAndTheGameGoesOn) {
    // A data folder whose first vanilla track has a beatmap that does not
    // parse, one with a single lane and a bad note, and no hard one.
    auto dir = scratch("broken");
    auto data = dir / "data";
    auto track = data / "beats/vanilla/102";
    std::filesystem::create_directories(track);
    std::filesystem::copy_file(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3",
                               track / "trk.mp3");
    std::ofstream(track / "trk_ez.json") << "{\"bpm\": 120, \"map\": [[[0, 16]]";
    std::ofstream(track / "trk_md.json")
        << R"({"bpm": 120, "offset": 0, "notelines": 2, "measures": 1, "map": [[[0, 16], [4, 99]]],)"
        << R"( "artist": "A", "track_name": "B"})";
    ProgramRun r = runHeadless("--data-dir '" + data.string() + "' --play vanilla:0:0 --seconds 12", dir);
    const nlohmann::json save = tumblepaw::testing::dumpSave(dir);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("beats/vanilla/102/trk_ez.json is not valid JSON"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("beats/vanilla/102/trk_md.json map has 1 lane(s)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("beats/vanilla/102/trk_md.json 1 note(s) left out"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("beats/vanilla/102/trk_hd.json is missing or unreadable"), std::string::npos)
        << r.err;
    // The easy map is empty: after the intro the player is back on the
    // track's details (the medium resource named it "B"), nothing is won
    // and no record is written.
    EXPECT_TRUE(r.printed("MainMenu: preparing stats for vanilla level 1")) << r.outText();
    EXPECT_FALSE(r.printed("LevelController: beatmap ended"));
    EXPECT_EQ(r.outText().find("level ended with win"), std::string::npos) << r.outText();
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save.value("b_rating_ez", -1.0), 0.0);
    EXPECT_EQ(save.value("b_accuracy_ez", -1.0), 0.0);
}

} // namespace
