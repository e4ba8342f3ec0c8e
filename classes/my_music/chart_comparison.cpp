/*
 * Measures a generated chart against known beatmaps in two independent ways. First it lays out
 * both beat grids in seconds and takes the worst gap between them; then it looks for a known note
 * near each hard note and sorts the misses by their place in the known bar. Both parts rest on a
 * nearest-neighbour search that needs its times in ascending order.
 */
#include "classes/my_music/chart_comparison.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

namespace {

// Needs ascending input. Only the first time not before t and the one preceding it can be nearest:
// for 1.2 in {1.0, 1.5} the gaps are 0.3 and 0.2, so 0.2 is returned. An empty list gives 1e300.
double nearestDistance(const std::vector<double>& sorted, double t) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
    double best = 1e300;
    if (it != sorted.end()) {
        best = *it - t;
    }
    if (it != sorted.begin()) {
        best = std::min(best, t - *std::prev(it));
    }
    return best;
}

} // namespace

std::vector<double> noteTimes(const TandleBeatmap& map) {
    std::vector<double> times;
    // Four ticks make a beat: at 120 bpm a tick lasts 0.125 s, so a note at tick 6 falls at 0.75
    // s.
    const double tick = 60.0 / (map.bpm * 4.0);
    for (std::size_t lane = 0; lane < 2 && lane < map.map.size(); ++lane) {
        for (const auto& note : map.map[lane]) {
            times.push_back(note[0].get<double>() * tick);
        }
    }
    // The lanes were appended one after the other, so their times are not yet in order.
    std::sort(times.begin(), times.end());
    return times;
}

ChartComparison compareCharts(const ChartedSong& charted, const std::array<TandleBeatmap, 3>& known,
                              double near) {
    ChartComparison result;
    const double song = charted.secondsLength;
    // The known grid: a beat every four ticks from the start of the music.
    const double knownBeat = 60.0 / known[0].bpm;
    std::vector<double> knownBeats;
    for (double t = 0.0; t <= song; t += knownBeat) {
        knownBeats.push_back(t);
    }
    // The charted grid: each heard beat on the tick the chart puts it on.
    const double tick = 60.0 / (charted.beatmaps[0].bpm * 4.0);
    const double heardBeat = 60.0 / charted.heardBpm;
    std::vector<double> chartedBeats;
    for (double t = charted.firstBeatSeconds; t <= song; t += heardBeat) {
        // At 120 bpm a beat heard at 0.51 s is 4.08 ticks in and lands on tick 4, at 0.5 s.
        chartedBeats.push_back(std::round(t / tick) * tick);
    }
    if (knownBeats.empty() || chartedBeats.empty()) {
        result.worstBeatError = 1e300;
        return result;
    }
    // The grids are compared where both have beats on either side: past
    // the last beat of one, the other's next beat has nothing to meet.
    const double from = std::max(knownBeats.front(), chartedBeats.front());
    const double to = std::min(knownBeats.back(), chartedBeats.back());
    for (double t : chartedBeats) {
        if (t >= from && t <= to) {
            result.worstBeatError = std::max(result.worstBeatError, nearestDistance(knownBeats, t));
        }
    }
    // The second direction catches a grid that is too sparse: with known beats every 0.5 s and
    // charted ones every 1 s, each charted beat can match, yet the known beat at 0.5 s is 0.5 s
    // from its nearest.
    for (double t : knownBeats) {
        if (t >= from && t <= to) {
            result.worstBeatError = std::max(result.worstBeatError, nearestDistance(chartedBeats, t));
        }
    }

    std::vector<double> knownNotes;
    for (const TandleBeatmap& map : known) {
        const std::vector<double> times = noteTimes(map);
        knownNotes.insert(knownNotes.end(), times.begin(), times.end());
    }
    std::sort(knownNotes.begin(), knownNotes.end());
    const std::vector<double> hard = noteTimes(charted.beatmaps[2]);
    result.hardNotes = hard.size();
    std::size_t nearCount = 0;
    const double knownTick = knownBeat / 4.0;
    for (double t : hard) {
        if (!knownNotes.empty() && nearestDistance(knownNotes, t) <= near) {
            ++nearCount;
            continue;
        }
        const long tick = std::lround(t / knownTick);
        // The remainder of a negative number is negative in C++; adding 16 brings tick -1 to place
        // 15.
        const long place = ((tick % 16) + 16) % 16;
        const bool onTick = std::abs(t - static_cast<double>(tick) * knownTick) <= near;
        // The order of the tests matters, as places 0 and 8 also divide by 4. With 0.125 s ticks
        // and near at 0.030, a miss at 3.01 s rounds to tick 24, place 8, and is 0.01 s off, so it
        // counts in slot 1.
        const std::size_t slot = !onTick          ? 4
                                 : place == 0     ? 0
                                 : place == 8     ? 1
                                 : place % 4 == 0 ? 2
                                 : place % 2 == 0 ? 3
                                                  : 4;
        ++result.missesByPlace[slot];
    }
    // Without hard notes the share is 0 rather than 0/0, which would be NaN.
    result.hardNotesNearKnown =
        hard.empty() ? 0.0 : static_cast<double>(nearCount) / static_cast<double>(hard.size());
    return result;
}

} // namespace tumblepaw
