#pragma once
// The charter: a decoded song becomes the three beatmap resources of a
// level (easy, medium, hard) in the documented format, ready for the
// beatmap library's merge. It listens through aubio (song_listener),
// fits the beat grid (beat_grid) and places the notes:
//   easy   - on beats that carry a strong sound, one beat apart at least;
//   medium - on sounds at eighths, an eighth apart at least;
//   hard   - on sounds at sixteenths, with holds on sounds that last.
// Runs on any thread: it touches no engine service and no audio device.

#include "beatmap_editor/tandle_beatmap.h"
#include "classes/my_music/song_decoder.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace tumblepaw {

struct ChartedSong {
    // Easy, medium, hard; all three with the same `bpm`.
    std::array<TandleBeatmap, 3> beatmaps;
    double secondsLength = 0.0;
    // The tempo heard, in beats per minute, and the time of its first beat
    // in seconds: `bpm` of the beatmaps is a whole-number multiple of the
    // tick tempo (see beat_grid.h), not always the tempo one hears.
    double heardBpm = 0.0;
    double firstBeatSeconds = 0.0;
    // Worst distance between a heard beat and its tick over the song.
    double worstGridErrorSeconds = 0.0;
};

struct ChartResult {
    std::optional<ChartedSong> chart;
    // One sentence when there is no chart (cancelled, or no beat heard).
    std::string fault;
    // False when the fault is the game's rather than the song's (the library
    // that listens is missing): charting it again later may well work.
    bool songsFault = true;
};

// `progress` is called with 0..1 now and then from the charting thread;
// `cancel` (may be null) is checked often, and a cancelled charting ends
// with a fault and no chart.
ChartResult chartSong(const DecodedSong& song, const std::function<void(float)>& progress,
                      const std::atomic<bool>* cancel);

} // namespace tumblepaw
