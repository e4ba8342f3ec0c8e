// The song library: the folder listed in order, songs charted off the main
// thread and charted once, a changed file charted again, a broken one
// saying why, and the songs' records kept across restarts.

#include "classes/my_music/chart_cache.h"
#include "classes/my_music/my_music.h"
#include "classes/support/booted_game_fixture.h"
#include "classes/support/song_files.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;
using State = MyMusic::State;

class MyMusicTest : public testing::BootedGameFixture {
protected:
    MyMusicTest() : BootedGameFixture("my_music"), folder(userDir / "music") {
        fs::create_directories(folder);
    }

    MyMusic* addLibrary(ChartFunction charter) {
        auto made = std::make_unique<MyMusic>(std::move(charter));
        made->setFolder(folder);
        return root->addChild(std::move(made));
    }
    // Frames until no song is checked, waits or is being charted. The bound only keeps
    // a broken build from hanging; it says nothing about speed.
    void settle(const MyMusic& music) {
        for (int i = 0; i < 20000; ++i) {
            bool busy = music.checking();
            for (const MyMusic::Song& song : music.songs()) {
                busy = busy || song.state == State::CHECKING || song.state == State::WAITING ||
                       song.state == State::CHARTING;
            }
            if (!busy) {
                return;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "charting never ended";
    }
    std::vector<std::string> ids() const { return parser->music_ids; }

    // The game starts again on the same user folder.
    void restart() {
        tree.reset();
        tree = std::make_unique<engine::SceneTree>();
        root = tree->root();
        saves = root->addChild(std::make_unique<pux::PUXVCSaves>());
        parser = root->addChild(std::make_unique<BeatmapParser>());
        director = nullptr;
    }

    fs::path folder;
    std::atomic<int> calls{0};
};

constexpr const char* BROKEN_SAYS =
    "The song a broken.mp3 is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).";

TEST_F(MyMusicTest, ChartsEachSongOnceAndAgainWhenItsFileChanges) {
    testing::writeWav(folder / "b good.wav", 4);
    testing::writeWav(folder / "c-good.WAV", 3);
    std::ofstream(folder / "a broken.mp3", std::ios::binary) << "not audio at all";

    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    settle(*music);
    ASSERT_EQ(ids(), (std::vector<std::string>{"music_abroken", "music_bgood", "music_cgood"}));
    ASSERT_EQ(parser->music_beatmaps.size(), 3u);
    EXPECT_EQ(music->songs()[0].state, State::FAILED);
    EXPECT_EQ(music->songs()[0].fault, BROKEN_SAYS);
    // A broken song keeps its place and its name; the others play.
    EXPECT_EQ(parser->music_beatmaps[0].track_name, "a broken");
    EXPECT_TRUE(parser->music_beatmaps[0].hard_map.empty());
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(music->songs()[i].state, State::READY);
        EXPECT_EQ(parser->music_beatmaps[i].BPM, 120);
        EXPECT_EQ(parser->music_beatmaps[i].artist, "Fixture");
        EXPECT_FALSE(parser->music_beatmaps[i].hard_map.empty());
        EXPECT_TRUE(fs::exists(ChartCache::pathFor(music->songs()[i].path)));
    }
    const size_t fourSecondNotes = parser->music_beatmaps[1].easy_map.size();
    EXPECT_EQ(calls, 3);

    // The next start reads every outcome kept beside the songs.
    music->queueFree();
    frame();
    music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    music->finishChecking();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(music->songs()[0].state, State::FAILED);
    EXPECT_EQ(music->songs()[0].fault, BROKEN_SAYS);
    EXPECT_EQ(music->songs()[1].state, State::READY);
    EXPECT_EQ(parser->music_beatmaps[1].easy_map.size(), fourSecondNotes);

    // A longer file under the same name is charted again; the rest is not.
    testing::writeWav(folder / "b good.wav", 8);
    music->scan();
    settle(*music);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(music->songs()[1].state, State::READY);
    EXPECT_GT(parser->music_beatmaps[1].easy_map.size(), fourSecondNotes);

    // A song taken away leaves the list, the others keep their order.
    fs::remove(folder / "a broken.mp3");
    music->scan();
    EXPECT_EQ(ids(), (std::vector<std::string>{"music_bgood", "music_cgood"}));
    EXPECT_EQ(parser->music_beatmaps[0].track_name, "b good");
}

TEST_F(MyMusicTest, NamesThatMakeOneIdGetDistinctIds) {
    for (const char* name : {"Tune.mp3", "tune!.mp3", "T-une.wav"}) {
        testing::writeWav(folder / name, 1);
    }
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    const std::vector<std::string> made = ids();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), 3u);
    for (const std::string& id : made) {
        EXPECT_EQ(id.rfind(MyMusic::ID_PREFIX, 0), 0u) << id;
    }
}

TEST_F(MyMusicTest, WithoutACharterSongsSayWhyAndNothingIsKept) {
    testing::writeWav(folder / "song.wav", 2);
    MyMusic* music = addLibrary({});
    music->scan();
    music->finishChecking();
    ASSERT_EQ(music->songs().size(), 1u);
    EXPECT_EQ(music->songs()[0].state, State::FAILED);
    EXPECT_EQ(music->songs()[0].fault, "this build of the game cannot chart songs");
    EXPECT_FALSE(fs::exists(folder / ChartCache::FOLDER));
}

TEST_F(MyMusicTest, TheListShowsAtOnceAndFillsInAsFilesAreChecked) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        testing::writeWav(folder / name, 3);
    }
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    settle(*music);
    ASSERT_EQ(calls, 3);

    // The next start: every row is there before any file is read.
    music->queueFree();
    frame();
    music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    ASSERT_EQ(music->songs().size(), 3u);
    EXPECT_EQ(ids(), (std::vector<std::string>{"music_a", "music_b", "music_c"}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(music->songs()[i].state, State::CHECKING);
        EXPECT_EQ(parser->music_beatmaps[i].track_name, music->songs()[i].path.stem().string());
        EXPECT_TRUE(parser->music_beatmaps[i].hard_map.empty());
    }
    // Frames later, the kept charts.
    settle(*music);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(music->songs()[i].state, State::READY);
        EXPECT_FALSE(parser->music_beatmaps[i].hard_map.empty());
    }
    // Opening the list again keeps every row as it is while it is checked.
    music->scan();
    EXPECT_TRUE(music->checking());
    EXPECT_EQ(music->songs()[1].state, State::READY);
    EXPECT_FALSE(parser->music_beatmaps[1].hard_map.empty());
    settle(*music);
    EXPECT_EQ(calls, 3);
}

TEST_F(MyMusicTest, ASongTakenAwayWhileChartedLeavesNoChartBehind) {
    testing::writeWav(folder / "a slow.wav", 3);
    testing::writeWav(folder / "b other.wav", 3);
    auto release = std::make_shared<std::atomic<bool>>(false);
    const ChartFunction fixture = testing::fixtureCharter(&calls);
    MyMusic* music =
        addLibrary([release, fixture](const std::string& path, const std::function<void(float)>& progress,
                                      const std::atomic<bool>* cancel) {
            while (!release->load() && !cancel->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return fixture(path, progress, cancel);
        });
    music->scan();
    for (int i = 0; i < 20000 && music->songs()[0].state != State::CHARTING; ++i) {
        frame();
    }
    ASSERT_EQ(music->songs()[0].state, State::CHARTING);
    fs::remove(folder / "a slow.wav");
    music->scan();
    EXPECT_EQ(ids(), (std::vector<std::string>{"music_bother"}));
    release->store(true);
    settle(*music);
    EXPECT_EQ(music->songs()[0].state, State::READY);
    EXPECT_FALSE(fs::exists(ChartCache::pathFor(folder / "a slow.wav")));
    EXPECT_TRUE(fs::exists(ChartCache::pathFor(folder / "b other.wav")));
}

TEST_F(MyMusicTest, ChartNowChartsOnTheCallingThread) {
    testing::writeWav(folder / "song.wav", 3);
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    music->chartNow(0);
    EXPECT_EQ(music->songs()[0].state, State::READY);
    EXPECT_FALSE(parser->music_beatmaps[0].medium_map.empty());
    EXPECT_TRUE(music->prepareAudio(0));
    EXPECT_NE(parser->music_beatmaps[0].mp3, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(MyMusicTest, RecordsSurviveARestartAndASongTakenAwayForAWhile) {
    testing::writeWav(folder / "song.wav", 3);
    addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    const std::string key = "music_song_rating_hd";
    EXPECT_EQ(saves->getKeyValue(key), 0);
    saves->setKeyValue(key, 3);
    saves->setKeyValue("bgm_volume", 0.25);
    director->saveNow();

    // Next start, without the song in the folder: the record stays in the save.
    fs::rename(folder / "song.wav", userDir / "song.wav");
    restart();
    addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    EXPECT_EQ(saves->getKeyValue(key), 3);
    director->saveNow();

    // And the start after, with the song back.
    fs::rename(userDir / "song.wav", folder / "song.wav");
    restart();
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    EXPECT_EQ(saves->getKeyValue(key), 3);

    // A song dropped in later comes with its own records; the rest stay.
    testing::writeWav(userDir / "later.wav", 2);
    music->importFile(userDir / "later.wav");
    EXPECT_EQ(saves->getKeyValue("music_later_accuracy_ez"), 0);
    EXPECT_EQ(saves->getKeyValue(key), 3);
    EXPECT_EQ(saves->getKeyValue("bgm_volume"), 0.25);
    EXPECT_TRUE(fs::exists(folder / "later.wav"));
}

TEST_F(MyMusicTest, ASongThatCannotBePlayedSaysSoOnceWithItsReason) {
    const auto saidOf = [](const engine::LogCapture& log, const std::string& file) {
        std::vector<std::string> said;
        for (const std::string& line : log.lines()) {
            if (line.find(file + " cannot be played") != std::string::npos) {
                said.push_back(line);
            }
        }
        return said;
    };
    std::ofstream(folder / "a broken.mp3", std::ios::binary) << "not audio at all";
    testing::writeWav(folder / "b fine.wav", 3);
    engine::LogCapture log;
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    settle(*music);
    // Its details opened, twice, and a level started: the fault was said.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(music->prepareAudio(0));
    }
    EXPECT_EQ(
        saidOf(log, "a broken.mp3"),
        (std::vector<std::string>{std::string("MyMusic: a broken.mp3 cannot be played: ") + BROKEN_SAYS}));

    // A charted song whose file breaks afterwards says so when it is to be heard, once.
    std::ofstream(folder / "b fine.wav", std::ios::binary | std::ios::trunc) << "RIFF, but no more";
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(music->prepareAudio(1));
    }
    EXPECT_EQ(music->songs()[1].state, State::FAILED);
    EXPECT_EQ(
        saidOf(log, "b fine.wav"),
        (std::vector<std::string>{
            "MyMusic: b fine.wav cannot be played: The game's player cannot play the song b fine.wav."}));
    EXPECT_EQ(music->songs()[1].faultText(), "b fine.wav is not in a sound format the game reads.");

    // The next start finds both faults again and says each once.
    log.clear();
    music->queueFree();
    frame();
    music = addLibrary(testing::fixtureCharter(&calls));
    music->scan();
    settle(*music);
    music->prepareAudio(0);
    EXPECT_EQ(saidOf(log, "a broken.mp3").size(), 1u);
}

TEST_F(MyMusicTest, ASongRenamedBetweenStartsKeepsItsChartAndRecords) {
    testing::writeWav(folder / "old name.wav", 3);
    // A different song once had the new name, and left a record and a chart.
    testing::writeWav(folder / "new name.wav", 2);
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    settle(*music);
    ASSERT_EQ(calls, 2);
    const std::vector<Note> hard = parser->music_beatmaps[1].hard_map;
    saves->setKeyValue("music_oldname_rating_hd", 3);
    saves->setKeyValue("music_oldname_rating_ez", 2);
    saves->setKeyValue("music_newname_rating_ez", 1);
    director->saveNow();

    fs::remove(folder / "new name.wav");
    fs::rename(folder / "old name.wav", folder / "new name.wav");
    for (int start = 0; start < 2; ++start) {
        restart();
        music = addLibrary(testing::fixtureCharter(&calls));
        bootDirector();
        settle(*music);
        ASSERT_EQ(ids(), (std::vector<std::string>{"music_newname"}));
        EXPECT_EQ(music->songs()[0].state, State::READY);
        EXPECT_EQ(calls, 2) << "charted again on start " << start;
        EXPECT_EQ(parser->music_beatmaps[0].hard_map.size(), hard.size());
        EXPECT_EQ(parser->music_beatmaps[0].track_name, "new name");
        EXPECT_TRUE(fs::exists(ChartCache::pathFor(folder / "new name.wav")));
        EXPECT_FALSE(fs::exists(ChartCache::pathFor(folder / "old name.wav")));
        // Taken where the new id had none; its own kept; the old id's cleared.
        EXPECT_EQ(saves->getKeyValue("music_newname_rating_hd"), 3);
        EXPECT_EQ(saves->getKeyValue("music_newname_rating_ez"), 1);
        EXPECT_EQ(saves->getKeyValue("music_oldname_rating_hd"), 0);
        EXPECT_EQ(saves->getKeyValue("music_oldname_rating_ez"), 0);
    }

    // A different song given the old name is charted and starts with no records.
    testing::writeWav(folder / "old name.wav", 4);
    music->scan();
    settle(*music);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(saves->getKeyValue("music_oldname_rating_hd"), 0);
    EXPECT_EQ(saves->getKeyValue("music_newname_rating_hd"), 3);
}

TEST_F(MyMusicTest, TwoCopiesOfOneSongBothPlay) {
    testing::writeWav(folder / "a.wav", 3);
    MyMusic* music = addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    settle(*music);
    saves->setKeyValue("music_a_rating_md", 2);
    director->saveNow();

    // A copy beside the original is a song of its own: charted, no records.
    fs::copy_file(folder / "a.wav", folder / "b.wav");
    music->scan();
    settle(*music);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(saves->getKeyValue("music_a_rating_md"), 2);
    EXPECT_EQ(saves->getKeyValue("music_b_rating_md"), 0);

    // The original renamed and copied (a copy's file time is new), and gone:
    // both take its chart, the first in the list its records.
    fs::rename(folder / "a.wav", folder / "c.wav");
    fs::copy_file(folder / "c.wav", folder / "d.wav");
    restart();
    music = addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    settle(*music);
    ASSERT_EQ(ids(), (std::vector<std::string>{"music_b", "music_c", "music_d"}));
    EXPECT_EQ(calls, 2);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(music->songs()[i].state, State::READY) << i;
        EXPECT_TRUE(fs::exists(ChartCache::pathFor(music->songs()[i].path))) << i;
    }
    EXPECT_FALSE(fs::exists(ChartCache::pathFor(folder / "a.wav")));
    EXPECT_EQ(saves->getKeyValue("music_b_rating_md"), 0);
    EXPECT_EQ(saves->getKeyValue("music_c_rating_md"), 2);
    EXPECT_EQ(saves->getKeyValue("music_d_rating_md"), 0);
    EXPECT_EQ(saves->getKeyValue("music_a_rating_md"), 0);

    // Each one's chart is its own now: the next start charts nothing.
    restart();
    music = addLibrary(testing::fixtureCharter(&calls));
    bootDirector();
    settle(*music);
    EXPECT_EQ(calls, 2);
}

TEST(OwnSongRecordKeys, TakesOnlyTheRecordsOfOwnSongsFromASave) {
    const std::string save = R"({"vcs_timestamp": 1, "music_a_rating_ez": 2, "music_a_accuracy_hd": 0.5,
        "music_b_rating_md": "three", "music__rating_ez": 1, "vanilla1_rating_ez": 3, "music_c_best": 1,
        "bgm_volume": 1})";
    EXPECT_EQ(ResourceLoader::ownSongRecordKeys(save),
              (std::vector<std::string>{"music_a_accuracy_hd", "music_a_rating_ez"}));
    EXPECT_TRUE(ResourceLoader::ownSongRecordKeys("").empty());
    EXPECT_TRUE(ResourceLoader::ownSongRecordKeys("[1, 2]").empty());
}

} // namespace
} // namespace tumblepaw
