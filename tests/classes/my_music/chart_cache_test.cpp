// The charts kept beside the songs: read back whole, and only for the very
// file they were made from.

#include "classes/my_music/chart_cache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

class ChartCacheTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs side by side out of each other's folder, and
    // removing it first clears what a run that died may have left. The test info can be read here
    // because gtest builds the fixture while its test is the current one.
    ChartCacheTest()
        : dir(fs::temp_directory_path() / ("tumblepaw_chart_cache_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          song(dir / "song.mp3") {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Bigger than both sampled ends together.
        write(std::string(200 * 1024, 'a'));
    }
    ~ChartCacheTest() override { fs::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a caller takes a fingerprint or sets the time.
    void write(const std::string& bytes) const { std::ofstream(song, std::ios::binary) << bytes; }

    // The three beatmaps differ only in tempo (100, 101, 102), so a read that mixes up their order
    // shows.
    static SongChartOutcome chart() {
        SongChartOutcome outcome;
        outcome.chart.emplace();
        outcome.chart->secondsLength = 12.5;
        for (int d = 0; d < 3; ++d) {
            TandleBeatmap& beatmap = outcome.chart->beatmaps[static_cast<size_t>(d)];
            beatmap.bpm = 100 + d;
            beatmap.measures = 3;
            beatmap.notelines = 2;
            beatmap.artist = "Someone";
            beatmap.track_name = "Tune";
            beatmap.map = nlohmann::json::parse("[[[0, 16], [8, 4]], [[4, 16]]]");
        }
        return outcome;
    }

    // Declared before the song's path, which is initialised from it.
    fs::path dir;
    fs::path song;
};

TEST_F(ChartCacheTest, AChartAndAFaultReadBackForTheSameFile) {
    const SongFingerprint print = *SongFingerprint::of(song);
    ASSERT_TRUE(ChartCache::write(song, print, chart()));
    EXPECT_EQ(ChartCache::pathFor(song), dir / ".charts" / "song.mp3.json");
    EXPECT_FALSE(fs::exists(dir / ".charts" / "song.mp3.json.tmp"));
    const std::optional<SongChartOutcome> read = ChartCache::read(song, print);
    ASSERT_TRUE(read && read->chart);
    EXPECT_DOUBLE_EQ(read->chart->secondsLength, 12.5);
    for (int d = 0; d < 3; ++d) {
        const TandleBeatmap& beatmap = read->chart->beatmaps[static_cast<size_t>(d)];
        EXPECT_EQ(beatmap.bpm, 100 + d);
        EXPECT_EQ(beatmap.track_name, "Tune");
        EXPECT_EQ(beatmap.map, nlohmann::json::parse("[[[0, 16], [8, 4]], [[4, 16]]]"));
    }

    // Written under the same fingerprint as the chart above, so it must replace that chart. A kept
    // fault still reads back as an outcome, one without a chart, which differs from finding
    // nothing at all.
    SongChartOutcome fault;
    fault.fault = "the file is not audio";
    ASSERT_TRUE(ChartCache::write(song, print, fault));
    const std::optional<SongChartOutcome> failed = ChartCache::read(song, print);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->chart);
    EXPECT_EQ(failed->fault, "the file is not audio");
}

TEST_F(ChartCacheTest, AChangedFileFindsNoChart) {
    const SongFingerprint print = *SongFingerprint::of(song);
    ASSERT_TRUE(ChartCache::write(song, print, chart()));
    // Kept so that a rewritten file can be given its old time again, leaving only its size or
    // bytes to tell it apart.
    const fs::file_time_type written = fs::last_write_time(song);
    struct Case {
        const char* change;
        std::string bytes;
        bool keepTime;
    };
    std::string tail(200 * 1024, 'a');
    tail.back() = 'b';
    std::string head(200 * 1024, 'a');
    head.front() = 'b';
    const Case cases[] = {
        {"last byte changed, size and time kept", tail, true},
        {"first byte changed, size and time kept", head, true},
        {"one byte longer", std::string(200 * 1024 + 1, 'a'), true},
        {"same bytes written at another time", std::string(200 * 1024, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        write(c.bytes);
        // Set after the write, since writing stamps the file with the current time.
        fs::last_write_time(song, c.keepTime ? written : written + std::chrono::seconds(5));
        const std::optional<SongFingerprint> now = SongFingerprint::of(song);
        ASSERT_TRUE(now);
        // Two things are asked: the fingerprint itself must differ, and a read with the new one
        // must not be given the chart kept for the old one.
        EXPECT_FALSE(*now == print);
        EXPECT_FALSE(ChartCache::read(song, *now));
    }
    // Back as it was: the chart is found again.
    write(std::string(200 * 1024, 'a'));
    // With both bytes and time restored the fingerprint matches again. This also shows that the
    // four refused reads left the kept file in place.
    fs::last_write_time(song, written);
    EXPECT_TRUE(ChartCache::read(song, *SongFingerprint::of(song)));
}

TEST_F(ChartCacheTest, ADamagedKeptFileIsNoChart) {
    const SongFingerprint print = *SongFingerprint::of(song);
    ASSERT_TRUE(ChartCache::write(song, print, chart()));
    std::ifstream in(ChartCache::pathFor(song));
    // The extra brackets around the first iterator keep this from being parsed as the declaration
    // of a function.
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cases[] = {
        whole.substr(0, whole.size() / 2),
        "[]",
        "{\"format\": 1}",
        // A beatmap without a tempo.
        [&] {
            // Only the middle beatmap of the three is damaged, so the chart must be refused as a
            // whole, not read back with the two good ones.
            nlohmann::json json = nlohmann::json::parse(whole);
            json["beatmaps"][1].erase("bpm");
            return json.dump();
        }(),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // The song is not touched and the same fingerprint is asked for, so only the text of the
        // kept file can cause the refusal.
        std::ofstream(ChartCache::pathFor(song), std::ios::trunc) << text;
        EXPECT_FALSE(ChartCache::read(song, print));
    }
    EXPECT_FALSE(SongFingerprint::of(dir / "missing.mp3"));
}

} // namespace
} // namespace tumblepaw
