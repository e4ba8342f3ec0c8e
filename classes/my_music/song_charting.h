#pragma once
// The charter the game's song library uses: the song decoder and the
// charter joined into one ChartFunction. The browser build runs the very
// same function in its charting worker (program/web/charter_worker.cpp).

#include "classes/my_music/song_chart.h"

namespace tumblepaw {

ChartFunction songCharter();

} // namespace tumblepaw
