// The real binary plays one of the player's own songs: a song copied into
// the music folder (one of our shipped tracks) is charted, `--play
// music:N:D --autoplay` wins it, its records are in the save and survive the
// next start, which charts nothing again; a broken file says why it cannot
// be played and the game goes on.

#include "classes/my_music/chart_cache.h"
#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tumblepaw::testing::ProgramRun;
using tumblepaw::testing::runHeadless;

fs::path scratch(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("tumblepaw_my_music_e2e_" + name + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "user" / "music");
    return dir;
}

bool printedStartingWith(const ProgramRun& r, const std::string& start) {
    for (const std::string& line : r.out) {
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(MyMusicPlay, AnOwnSongIsChartedWonWithAutoplayAndItsRecordsSurviveARestart) {
    const fs::path track = fs::path(TUMBLEPAW_DATA_DIR) / "beats/test/001/trk.mp3";
    if (!fs::exists(track)) {
        GTEST_SKIP() << "no packaged content";
    }
    const fs::path dir = scratch("win");
    const fs::path song = dir / "user" / "music" / "Metronome Check.mp3";
    fs::copy_file(track, song);

    const ProgramRun play = runHeadless("--play music:0:2 --autoplay --seconds 60", dir);
    ASSERT_EQ(play.exitCode, 0) << play.err;
    EXPECT_TRUE(play.printed("MyMusic: charted Metronome Check.mp3"));
    EXPECT_TRUE(play.printed("LevelController: beatmap ended"));
    EXPECT_TRUE(play.printed("LevelController: level ended with win, 100% accuracy and 3 star rating"));
    EXPECT_TRUE(fs::exists(tumblepaw::ChartCache::pathFor(song)));

    nlohmann::json save = tumblepaw::testing::dumpSave(dir);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save.value("music_metronomecheck_rating_hd", -1), 3);
    EXPECT_EQ(save.value("music_metronomecheck_accuracy_hd", -1.0), 1.0);
    EXPECT_EQ(save.value("music_metronomecheck_rating_ez", -1), 0);

    // An ordinary start writes the save again and charts nothing: the
    // records stay, the kept chart serves.
    const ProgramRun again = runHeadless("--seconds 8", dir);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_FALSE(printedStartingWith(again, "MyMusic: "));
    save = tumblepaw::testing::dumpSave(dir);
    EXPECT_EQ(save.value("music_metronomecheck_rating_hd", -1), 3);
    EXPECT_EQ(save.value("music_metronomecheck_accuracy_hd", -1.0), 1.0);
    fs::remove_all(dir);
}

TEST(MyMusicPlay, ABrokenSongSaysWhyAndTheGameGoesOn) {
    const fs::path dir = scratch("broken");
    std::ofstream(dir / "user" / "music" / "broken.mp3", std::ios::binary) << "this is not audio";
    const ProgramRun r = runHeadless("--play music:0:0 --seconds 8", dir);
    fs::remove_all(dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(printedStartingWith(r, "MyMusic: broken.mp3 cannot be played: ")) << r.err;
    // No level: the game stays on its menu, and says why on the command line.
    EXPECT_FALSE(printedStartingWith(r, "LevelController"));
    EXPECT_EQ(r.err, "tumblepaw: My music has no playable song 0\n");
}

} // namespace
