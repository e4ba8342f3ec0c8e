#pragma once
// How near a chart made by the charter comes to a chart whose timing is
// known (our own tracks' beatmaps): used by the charter's benchmark and
// its test.

#include "beatmap_editor/tandle_beatmap.h"
#include "classes/my_music/song_charter.h"

#include <array>

namespace tumblepaw {

struct ChartComparison {
    // Worst distance, in seconds, between a beat of one grid and the
    // nearest beat of the other, both ways, over the whole song: a grid at
    // half or twice the tempo is as far off as one in the wrong place.
    double worstBeatError = 0.0;
    // Share of the charter's hard notes that lie within `near` seconds of
    // a known note of any difficulty.
    double hardNotesNearKnown = 0.0;
    std::size_t hardNotes = 0;
    // The hard notes farther than `near` from every known note, by where
    // they fall in the known chart's bar (16 ticks from tick 0): on its
    // first beat, its third, its second or fourth, an eighth between the
    // beats, a sixteenth between the eighths; a note off that grid (not
    // within `near` of a sixteenth) counts with the sixteenths.
    std::array<std::size_t, 5> missesByPlace{};
};

// Time in seconds of each note of a resource's first two lanes.
std::vector<double> noteTimes(const TandleBeatmap& map);

ChartComparison compareCharts(const ChartedSong& charted, const std::array<TandleBeatmap, 3>& known,
                              double near = 0.030);

} // namespace tumblepaw
