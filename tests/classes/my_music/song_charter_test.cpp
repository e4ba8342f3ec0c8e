#include "classes/my_music/song_charter.h"

#include "classes/my_music/chart_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <thread>

#include <unistd.h>

namespace tumblepaw {
namespace {

constexpr int RATE = 22050;

// A made-up song: a kick on every beat, a snare on the second and fourth,
// a hi-hat on the eighths between, and every fourth bar a chord held for
// two beats, at `bpm` from a first beat `firstBeat` seconds in.
DecodedSong drumSong(double bpm, double firstBeat, double seconds) {
    DecodedSong song;
    song.sampleRate = RATE;
    song.artist = "Test Band";
    song.title = "Test Song";
    song.mono.assign(static_cast<std::size_t>(seconds * RATE), 0.0f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    auto add = [&](double at, double length, auto wave) {
        const auto from = static_cast<std::size_t>(at * RATE);
        const auto count = static_cast<std::size_t>(length * RATE);
        for (std::size_t i = 0; i < count && from + i < song.mono.size(); ++i) {
            song.mono[from + i] += wave(static_cast<double>(i) / RATE);
        }
    };
    const double beat = 60.0 / bpm;
    for (int k = 0; firstBeat + k * beat < seconds; ++k) {
        const double t = firstBeat + k * beat;
        add(t, 0.15,
            [](double x) { return 0.6f * std::exp(-x * 30) * std::sin(2 * std::numbers::pi * 60 * x); });
        if (k % 2 == 1) {
            add(t, 0.12, [&](double x) { return 0.35f * std::exp(-x * 25) * noise(random); });
        }
        add(t + beat / 2, 0.05, [&](double x) { return 0.12f * std::exp(-x * 80) * noise(random); });
        if (k % 16 == 8) {
            add(t, 2 * beat, [](double x) {
                return 0.2f * std::min(1.0, x * 200) * std::sin(2 * std::numbers::pi * 330 * x);
            });
        }
    }
    return song;
}

struct GridCase {
    double bpm;
    double firstBeat;
};

class SongCharterGrid : public testing::TestWithParam<GridCase> {};

// The charted beats stay on the song's beats over the whole song: every
// beat lies on the tick nearest it, so within half a tick (and the
// detector's few milliseconds) at the end of the song as at the start.
TEST_P(SongCharterGrid, ChartedBeatsStayOnTheSongsBeats) {
    const GridCase c = GetParam();
    const double seconds = 60.0;
    const ChartResult r = chartSong(drumSong(c.bpm, c.firstBeat, seconds), {}, nullptr);
    ASSERT_TRUE(r.chart) << r.fault;
    const ChartedSong& chart = *r.chart;
    EXPECT_NEAR(chart.heardBpm, c.bpm, 0.02);
    const double tick = 60.0 / (chart.beatmaps[0].bpm * 4.0);
    const double heardBeat = 60.0 / chart.heardBpm;
    double worst = 0.0;
    for (int k = 0; c.firstBeat + k * 60.0 / c.bpm < seconds; ++k) {
        const double truth = c.firstBeat + k * 60.0 / c.bpm;
        // The charter's beat nearest this one, on its tick.
        const double heard =
            chart.firstBeatSeconds + std::round((truth - chart.firstBeatSeconds) / heardBeat) * heardBeat;
        worst = std::max(worst, std::abs(std::round(heard / tick) * tick - truth));
    }
    EXPECT_LE(worst, tick / 2 + 0.004);
    EXPECT_NEAR(chart.worstGridErrorSeconds, worst, 0.004);
    for (const TandleBeatmap& map : chart.beatmaps) {
        EXPECT_EQ(map.bpm, chart.beatmaps[0].bpm);
        EXPECT_EQ(map.artist, "Test Band");
        EXPECT_EQ(map.track_name, "Test Song");
        EXPECT_GE(map.measures * 16 * tick, seconds - 16 * tick);
    }
}

INSTANTIATE_TEST_SUITE_P(Tempi, SongCharterGrid,
                         testing::Values(GridCase{120.0, 0.0}, GridCase{127.3, 0.37}, GridCase{96.85, 1.02},
                                         GridCase{171.0, 0.21}));

// A whole-number tempo whose first beat is on a tick keeps its own tempo:
// the cat steps with the beat and the grid is exact.
TEST(SongCharter, AWholeNumberTempoOnATickIsChartedAtThatTempo) {
    const ChartResult r = chartSong(drumSong(125.0, 0.48, 40.0), {}, nullptr);
    ASSERT_TRUE(r.chart) << r.fault;
    EXPECT_EQ(r.chart->beatmaps[0].bpm, 125);
    EXPECT_LT(r.chart->worstGridErrorSeconds, 0.004);
}

// The three levels follow every rule of the beatmap lint, get denser from
// easy to hard, and hard holds the held chords.
TEST(SongCharter, ChartsPassTheBeatmapLintAndGrowHarder) {
    const ChartResult r = chartSong(drumSong(127.3, 0.37, 60.0), {}, nullptr);
    ASSERT_TRUE(r.chart) << r.fault;
    const auto folder =
        std::filesystem::temp_directory_path() / ("song_charter_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string files;
    std::size_t counts[3];
    int holds = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        const TandleBeatmap& map = r.chart->beatmaps[d];
        const auto path = folder / ("song" + std::string(d == 0 ? "_ez" : d == 1 ? "_md" : "_hd") + ".json");
        std::ofstream(path) << map.toJson().dump();
        files += " " + path.string();
        counts[d] = map.map[0].size() + map.map[1].size();
        for (const auto& lane : map.map) {
            for (const auto& note : lane) {
                holds += d == 2 && note[1].get<int>() != 16 ? 1 : 0;
            }
        }
    }
    const std::string lint =
        std::string(TUMBLEPAW_FIXTURES_DIR) + "/../../tools/beatmap_lint/beatmap_lint.py";
    EXPECT_EQ(std::system(("python3 " + lint + files).c_str()), 0);
    std::filesystem::remove_all(folder);
    EXPECT_GT(counts[0], 20U);
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
    EXPECT_GT(holds, 0);
}

// A drum machine plays the same sound again and again, so the sums and
// ranks the charter compares are often level. How a build rounds (fused
// multiply-adds, another compiler, another processor) moves them by a few
// parts in ten million; the chart must not move with them. Here each
// sample is nudged by far less than the quietest sound a file can hold.
TEST(SongCharter, ARoundingSizedChangeOfTheSoundLeavesTheChartAsItIs) {
    for (const GridCase c : {GridCase{120.0, 0.0}, GridCase{127.3, 0.37}, GridCase{143.5, 0.6}}) {
        const DecodedSong song = drumSong(c.bpm, c.firstBeat, 40.0);
        DecodedSong nudged = song;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> share(-3e-7f, 3e-7f);
        for (float& s : nudged.mono) {
            s *= 1.0f + share(random);
        }
        const ChartResult a = chartSong(song, {}, nullptr);
        const ChartResult b = chartSong(nudged, {}, nullptr);
        ASSERT_TRUE(a.chart && b.chart) << a.fault << b.fault;
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_EQ(a.chart->beatmaps[d].toJson(), b.chart->beatmaps[d].toJson())
                << c.bpm << " level " << d;
        }
    }
}

// Hard follows the kick, the snare and the chord, not the quiet hi-hat
// between the beats: with fewer notes than beats to place, all but a few
// (a hi-hat where a hold took the beat) land on a beat, at every tempo.
TEST(SongCharter, HardNotesLandOnTheDrumsNotTheHiHat) {
    for (const GridCase c : {GridCase{100.0, 0.25}, GridCase{127.3, 0.37}, GridCase{171.0, 0.21}}) {
        const ChartResult r = chartSong(drumSong(c.bpm, c.firstBeat, 60.0), {}, nullptr);
        ASSERT_TRUE(r.chart) << r.fault;
        const TandleBeatmap& hard = r.chart->beatmaps[2];
        const double tick = 60.0 / (hard.bpm * 4.0);
        const double beat = 60.0 / c.bpm;
        int offBeat = 0;
        int notes = 0;
        for (const auto& lane : hard.map) {
            for (const auto& note : lane) {
                const double t = note[0].get<double>() * tick;
                const double k = std::round((t - c.firstBeat) / beat);
                offBeat += std::abs(t - (c.firstBeat + k * beat)) > 0.030 ? 1 : 0;
                ++notes;
            }
        }
        EXPECT_GT(notes, 30) << c.bpm;
        EXPECT_LE(offBeat * 20, notes)
            << c.bpm << ": " << offBeat << " of " << notes << " hard notes off the beat";
    }
}

TEST(SongCharter, SilenceAndNoiseHaveNoBeatToChart) {
    DecodedSong silence;
    silence.sampleRate = RATE;
    silence.mono.assign(20 * RATE, 0.0f);
    EXPECT_FALSE(chartSong(silence, {}, nullptr).chart);
    DecodedSong empty;
    const ChartResult r = chartSong(empty, {}, nullptr);
    EXPECT_FALSE(r.chart);
    EXPECT_FALSE(r.fault.empty());
}

// On a worker thread, as the game runs it: progress rises to 1 on that
// thread, and a cancel ends the charting with a fault and no chart.
TEST(SongCharter, RunsOnAWorkerThreadWithProgressAndCancel) {
    const DecodedSong song = drumSong(110.0, 0.2, 30.0);
    std::vector<float> seen;
    ChartResult done;
    std::thread([&] {
        done = chartSong(
            song, [&](float p) { seen.push_back(p); }, nullptr);
    }).join();
    ASSERT_TRUE(done.chart) << done.fault;
    ASSERT_GE(seen.size(), 3U);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);

    std::atomic<bool> cancel = false;
    ChartResult cancelled;
    std::thread([&] {
        cancelled = chartSong(
            song, [&](float p) { cancel = cancel || p > 0.2f; }, &cancel);
    }).join();
    EXPECT_FALSE(cancelled.chart);
    EXPECT_FALSE(cancelled.fault.empty());
}

// Two songs charted at once, each on its own thread, chart as they do one
// after the other.
TEST(SongCharter, TwoSongsChartAtOnceAsTheyDoAlone) {
    const DecodedSong songs[2] = {drumSong(104.0, 0.1, 25.0), drumSong(143.5, 0.6, 25.0)};
    ChartResult alone[2];
    for (int i = 0; i < 2; ++i) {
        alone[i] = chartSong(songs[i], {}, nullptr);
        ASSERT_TRUE(alone[i].chart) << alone[i].fault;
    }
    ChartResult together[2];
    std::thread first([&] { together[0] = chartSong(songs[0], {}, nullptr); });
    std::thread second([&] { together[1] = chartSong(songs[1], {}, nullptr); });
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(together[i].chart) << together[i].fault;
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_EQ(together[i].chart->beatmaps[d].toJson(), alone[i].chart->beatmaps[d].toJson());
        }
    }
}

// The comparison with a known chart says where the charted hard notes that
// miss fall in the known bar. Known: 120 bpm (a tick is 0.125 s), notes on
// ticks 0 and 16 only. Charted at 480 (a tick of 1/32 s), four charted
// ticks to one known.
TEST(ChartComparison, SaysWhereInTheBarTheHardNotesThatMissFall) {
    std::array<TandleBeatmap, 3> known;
    for (TandleBeatmap& map : known) {
        map.bpm = 120;
        map.map = engine::Variant::array(
            {engine::Variant::array({engine::Variant::array({0, 16}), engine::Variant::array({16, 16})}),
             engine::Variant::array()});
    }
    ChartedSong charted;
    charted.secondsLength = 8.0;
    charted.heardBpm = 120.0;
    for (TandleBeatmap& map : charted.beatmaps) {
        map.bpm = 480;
        map.map = engine::Variant::array({engine::Variant::array(), engine::Variant::array()});
    }
    // Two hits, then one miss on a first beat, two on third beats, three on
    // second or fourth beats, four on eighths, four on sixteenths; and one
    // at known tick 3.5, 62 ms from either sixteenth: off the grid.
    for (const int knownTick : {0, 16, 32, 8, 40, 4, 12, 28, 2, 22, 38, 46, 1, 7, 33, 45}) {
        charted.beatmaps[2].map[0].push_back(engine::Variant::array({4 * knownTick, 16}));
    }
    charted.beatmaps[2].map[1].push_back(engine::Variant::array({14, 16}));
    const ChartComparison c = compareCharts(charted, known);
    EXPECT_EQ(c.hardNotes, 17U);
    EXPECT_NEAR(c.hardNotesNearKnown, 2.0 / 17.0, 1e-9);
    EXPECT_EQ(c.missesByPlace, (std::array<std::size_t, 5>{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace tumblepaw
