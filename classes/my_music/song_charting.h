#pragma once
// The charter the game's song library uses: the listening library's
// decoder and charter, joined into one ChartFunction. Empty where the game
// is built without them; the songs then say they cannot be charted.

#include "classes/my_music/song_chart.h"

namespace tumblepaw {

ChartFunction songCharter();

} // namespace tumblepaw
