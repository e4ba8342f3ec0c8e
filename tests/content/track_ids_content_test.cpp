// The record keys of the shipped tracks begin with their track ids: a change
// in how ids are made must leave every shipped id as it was, or players lose
// their stars and best accuracies.

#include "beatmap_editor/tandle_beatmap.h"
#include "classes/global/beatmap_parser.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using tumblepaw::BeatmapParser;

// Takes each listed track path through the same steps: find its resource, read and parse it, turn
// the track name inside into an id, and compare that with the id written here. The id comes from
// the name in the beatmap, not from the path, so renaming a track breaks this as surely as
// changing makeId does.
TEST(TrackIdsContent, EveryShippedTrackKeepsTheIdItsRecordsAreSavedUnder) {
    // The ids are literals so that a change in makeId cannot move both sides of the comparison.
    // Rows pair by index, so reordering a pack's paths fails here too, and a newly added track
    // goes unchecked until it has a row.
    const std::pair<std::string_view, const char*> shipped[] = {
        {BeatmapParser::VANILLA_PACK_PATHS[0], "biscuitsky"},
        {BeatmapParser::VANILLA_PACK_PATHS[1], "devir"},
        {BeatmapParser::VANILLA_PACK_PATHS[2], "house"},
        {BeatmapParser::VANILLA_PACK_PATHS[3], "ridiver"},
        {BeatmapParser::VANILLA_PACK_PATHS[4], "cobaltpuddles"},
        {BeatmapParser::VANILLA_PACK_PATHS[5], "ononfeatvarnhold"},
        {BeatmapParser::VANILLA_PACK_PATHS[6], "lanternfishparade"},
        {BeatmapParser::VANILLA_PACK_PATHS[7], "dandelionrelay"},
        {BeatmapParser::HELL_PACK_PATHS[0], "cinderstairwell"},
        {BeatmapParser::HELL_PACK_PATHS[1], "brimstonechoir"},
        {BeatmapParser::HELL_PACK_PATHS[2], "kilnofteeth"},
        {BeatmapParser::HELL_PACK_PATHS[3], "ninthfurnace"},
        {BeatmapParser::HELL_PACK_PATHS[4], "obsidiantreadmill"},
        {BeatmapParser::HELL_PACK_PATHS[5], "redtideengine"},
        {BeatmapParser::HELL_PACK_PATHS[6], "moltenhymnal"},
        {BeatmapParser::HELL_PACK_PATHS[7], "lastembersprint"},
        {BeatmapParser::TUTORIAL_PACK_PATHS[0], "pawpractice"},
    };
    for (auto [track, id] : shipped) {
        SCOPED_TRACE(std::string(track));
        // Only difficulty 0 is read; a differing track name in another difficulty's resource would
        // not show here.
        fs::path resource = fs::path(TUMBLEPAW_DATA_DIR) / BeatmapParser::resourcePath(track, 0);
        auto text = engine::readWholeFile(resource);
        // The asserts on the text and the beatmap end the whole test at the first failure, because
        // both are dereferenced next.
        ASSERT_TRUE(text) << resource;
        auto read = tumblepaw::TandleBeatmap::fromText(*text);
        ASSERT_TRUE(read.beatmap);
        // A mismatch lets the loop go on, so one run lists every changed id.
        EXPECT_EQ(BeatmapParser::makeId(read.beatmap->track_name), id);
    }
}

} // namespace
