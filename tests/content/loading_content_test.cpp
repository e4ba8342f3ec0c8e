// The splash loads the packaged tracks and beatmaps inside one frame, which
// it can only do on the fast paths: every track's length read from its LAME
// tag (so only the ends of each file are touched) and every beatmap resource
// read without a JSON document. Each fast path must give exactly what the
// slow one gives: the walk over every frame, the full resource reader.

#include "beatmap_editor/tandle_beatmap.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/beatmap_parser_fast_path.h"
#include "engine/servers/mp3_info.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kBeats = fs::path(TUMBLEPAW_DATA_DIR) / "beats";

TEST(LoadingContent, EveryTrackTakesItsLengthFromTheTagAndItEqualsTheWalk) {
    ASSERT_TRUE(fs::is_directory(kBeats)) << kBeats;
    int tracks = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kBeats)) {
        if (entry.path().extension() != ".mp3") {
            continue;
        }
        ++tracks;
        SCOPED_TRACE(entry.path().string());
        auto bytes = engine::readWholeFile(entry.path());
        ASSERT_TRUE(bytes);
        auto tagged = engine::parseMp3(*bytes);
        auto walked = engine::parseMp3(*bytes, engine::Mp3FrameCount::WalkEveryFrame);
        ASSERT_TRUE(tagged && walked);
        EXPECT_TRUE(tagged->lengthFromTag);
        EXPECT_EQ(tagged->frames, walked->frames);
        EXPECT_EQ(tagged->samples, walked->samples);
        EXPECT_EQ(tagged->sampleRate, walked->sampleRate);
    }
    // The three packs' 17 tracks, and the test pack's one.
    EXPECT_GE(tracks, 17);
}

TEST(LoadingContent, EveryResourceTakesTheFastPathToTheFullReadersValues) {
    ASSERT_TRUE(fs::is_directory(kBeats)) << kBeats;
    int resources = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kBeats)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++resources;
        SCOPED_TRACE(entry.path().string());
        auto text = engine::readWholeFile(entry.path());
        ASSERT_TRUE(text);
        auto fast = tumblepaw::BeatmapParserFastPath::read(*text);
        ASSERT_TRUE(fast);
        tumblepaw::TandleBeatmap::ReadResult full = tumblepaw::TandleBeatmap::fromText(*text);
        ASSERT_TRUE(full.beatmap);
        EXPECT_TRUE(full.faults.empty());
        EXPECT_EQ(fast->bpm, full.beatmap->bpm);
        EXPECT_EQ(fast->offset, full.beatmap->offset);
        EXPECT_EQ(fast->artist, full.beatmap->artist);
        EXPECT_EQ(fast->track_name, full.beatmap->track_name);
        ASSERT_GE(full.beatmap->map.size(), 2u);
        EXPECT_EQ(fast->notes, tumblepaw::BeatmapParser::notelinesToOneDimension(full.beatmap->map[0],
                                                                                 full.beatmap->map[1]));
    }
    EXPECT_GE(resources, 51);
}

} // namespace
