#pragma once
// BeatGrid: where a song's beats fall, and the whole-number tick tempo its
// chart is written in.
//
// A level turns ticks into seconds as 60 / (bpm × 4) from a whole-number
// `bpm`, with tick 0 at the start of the music, so a chart cannot say "the
// first beat is 0.23 s in" nor "the tempo is 121.7". A chart in ticks of
// round(121.7) = 122 would drift by a quarter of a second over three
// minutes. Instead the chart's tick tempo is a whole number near the heard
// tempo times 1, 2 or 4, every note is placed on the tick nearest its true
// time (beats are then not always the same number of ticks apart), and the
// grid is off by at most half a tick anywhere in the song. The smallest
// multiple whose worst error over the whole song stays within
// GOOD_GRID_ERROR is used, since a finer tick makes the cat's steps (one
// animation cycle per `bpm` beat) and the longest hold (16 ticks) shorter;
// failing that, the multiple with the smallest worst error. A song whose
// tempo is a whole number with its first beat on a tick keeps its own tempo
// as `bpm` and an exact grid.

#include "classes/my_music/song_listener.h"

#include <optional>
#include <vector>

namespace tumblepaw {

struct BeatGrid {
    // Length of a heard beat, in seconds.
    double beatSeconds = 0.5;
    // Time of one beat, 0 <= firstBeat < beatSeconds.
    double firstBeat = 0.0;
    // The chart's whole-number tempo (`bpm`) and how many of its ticks a
    // heard sixteenth spans (1, 2 or 4).
    int tickBpm = 120;
    int ticksPerSixteenth = 1;
    // Worst distance, in seconds, between a heard beat and the tick it is
    // charted on, over the whole song.
    double worstError = 0.0;

    double tickSeconds() const { return 60.0 / (tickBpm * 4.0); }
    // Time of heard sixteenth `s` (0 is `firstBeat`, 4 the next beat).
    double sixteenthTime(long s) const { return firstBeat + static_cast<double>(s) * beatSeconds / 4.0; }
    // The nearest heard sixteenth to a time.
    long sixteenthAt(double seconds) const;
    // The nearest tick to a time.
    long tickAt(double seconds) const;
};

// Worst grid error this grid accepts before it tries a finer tick.
inline constexpr double GOOD_GRID_ERROR = 0.002;

// Fits the beat to the onsets, starting from the tracker's tempo and
// taking which sixteenth is the beat from the tracker's beats, and chooses
// the tick tempo; nothing when the song has too few onsets to say where
// its beats are.
std::optional<BeatGrid> fitBeatGrid(const std::vector<HeardOnset>& onsets, const Listening& heard,
                                    double songSeconds);

// The tick tempo (multiple 1, 2 or 4 of a heard tempo) for a beat of
// `beatSeconds` whose beats start at `firstBeat`, and its worst error over
// `songSeconds`.
BeatGrid chooseTickTempo(double beatSeconds, double firstBeat, double songSeconds);

} // namespace tumblepaw
