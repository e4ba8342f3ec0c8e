#pragma once
// The charter the game's song library uses: the song decoder and the
// charter joined into one ChartFunction. Empty where the game is built
// without them (the browser build for now); the songs then say they cannot
// be charted.

#include "classes/my_music/song_chart.h"

namespace tumblepaw {

ChartFunction songCharter();

} // namespace tumblepaw
