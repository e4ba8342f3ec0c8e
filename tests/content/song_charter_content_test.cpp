// The charter on three of our own tracks, whose true charts are the
// shipped beatmaps: the fastest hell track, whose tempo the beat tracker
// heard at half before the charter folded it; the vanilla track that is
// the worst for hard notes in bench/song_charter_bench.cpp; and the
// vanilla house track, whose hi-hat between the beats outnumbers its
// kicks and whose clap on the backbeat is as loud as the downbeat. All 16
// take some 20 s, too long for every run of the suite; the benchmark
// prints them all. The debug and the optimised build chart alike.

#include "classes/global/beatmap_parser.h"
#include "classes/my_music/chart_comparison.h"
#include "classes/my_music/song_charter.h"
#include "classes/my_music/song_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tumblepaw {
namespace {

std::string dataPath(std::string_view path) {
    return std::string(TUMBLEPAW_DATA_DIR) + "/" + std::string(path);
}

struct ShippedCase {
    std::string_view track;
    // Least share of the charter's hard notes within 30 ms of a true note:
    // a floor against getting worse, a little below what the charter
    // reaches (0.89, 0.69 and 0.79), which is short of the goal of 0.9.
    double hardNear;
};

class SongCharterOnShippedTracks : public testing::TestWithParam<ShippedCase> {};

TEST_P(SongCharterOnShippedTracks, GridWithinFiveMillisecondsAndLintClean) {
    const ShippedCase c = GetParam();
    const DecodeResult decoded = decodeSong(dataPath(c.track));
    ASSERT_TRUE(decoded.song) << decoded.fault;
    std::array<TandleBeatmap, 3> known;
    for (int d = 0; d < 3; ++d) {
        std::ifstream in(dataPath(BeatmapParser::resourcePath(c.track, d)));
        std::stringstream text;
        text << in.rdbuf();
        auto read = TandleBeatmap::fromText(text.str());
        ASSERT_TRUE(read.beatmap);
        known[static_cast<std::size_t>(d)] = *read.beatmap;
    }
    const ChartResult charted = chartSong(*decoded.song, {}, nullptr);
    ASSERT_TRUE(charted.chart) << charted.fault;
    const ChartComparison cmp = compareCharts(*charted.chart, known);
    EXPECT_LE(cmp.worstBeatError, 0.005);
    EXPECT_GE(cmp.hardNotesNearKnown, c.hardNear);

    // One folder per process: the cases run side by side under ctest -j.
    const auto folder =
        std::filesystem::temp_directory_path() / ("song_charter_content_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string files;
    for (std::size_t d = 0; d < 3; ++d) {
        const auto path = folder / ("trk" + std::string(BeatmapParser::DIFFICULTY_SUFFIXES[d]) + ".json");
        std::ofstream(path) << charted.chart->beatmaps[d].toJson().dump();
        files += " " + path.string();
    }
    const std::string lint =
        std::string(TUMBLEPAW_FIXTURES_DIR) + "/../../tools/beatmap_lint/beatmap_lint.py";
    EXPECT_EQ(std::system(("python3 " + lint + files).c_str()), 0);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SongCharterOnShippedTracks,
                         testing::Values(ShippedCase{BeatmapParser::HELL_PACK_PATHS[7], 0.85},
                                         ShippedCase{BeatmapParser::VANILLA_PACK_PATHS[1], 0.65},
                                         ShippedCase{BeatmapParser::VANILLA_PACK_PATHS[2], 0.75}),
                         [](const testing::TestParamInfo<ShippedCase>& info) {
                             std::string name(info.param.track);
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace tumblepaw
