#include "classes/my_music/song_charter.h"

#include "classes/my_music/beat_grid.h"
#include "classes/my_music/song_listener.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tumblepaw {

namespace {

// What one difficulty asks of its notes. Positions are heard sixteenths.
struct Level {
    // Notes sit on multiples of this many sixteenths (4: beats, 2: eighths).
    int grid;
    // Least sixteenths from the start (or from the end of a hold) of one
    // note to the next.
    int gap;
    // Notes per beat on average over the song, and at most in one bar.
    double perBeat;
    int perBar;
    // Hold lengths offered, in sixteenths, longest first (0 ends the list),
    // and the most of the notes that may be holds.
    std::array<int, 3> holds;
    double holdShare;
};

constexpr std::array<Level, 3> LEVELS = {{
    {4, 4, 0.45, 3, {8, 0, 0}, 0.06},
    {2, 2, 0.65, 5, {8, 4, 0}, 0.12},
    {1, 1, 0.8, 7, {8, 4, 2}, 0.12},
}};

// An onset this far from its sixteenth, as a share of a sixteenth, is
// between the grid's lines (a triplet, a flam, a slide) and gets no note.
constexpr double OFF_GRID_SHARE = 0.3;
// No more than this many notes in a row in one lane.
constexpr int LONGEST_SAME_LANE = 3;

struct Candidate {
    long sixteenth;
    double strength;
    // What the pick orders by: how strong the sound is among the song's
    // sounds, and where in the bar it falls.
    double score = 0.0;
    double sustain;
    double brightness;
    double bass = 0.0;
    double loudness = 0.0;
};

struct Placed {
    long sixteenth;
    int holdSixteenths; // 0 for a short note
    double brightness;
};

// Two measures of one song's sounds (strengths, loudness, their sums)
// closer than this share of the larger are a tie: measures that near
// differ by how the build rounds, not by what is heard, and a chart must
// not change with the build. Measures are never negative.
constexpr double TIE_SHARE = 0.02;

// Which of the four beats of a bar starts it: the one that carries the
// most bass over the song (the bass moves and the kick lands with it at
// the bar; a snare's backbeat is as loud but has little bass); where two
// tie, the one whose sounds are louder, and where that ties too the
// earliest.
long downbeatOf(const std::vector<Candidate>& candidates) {
    std::array<double, 4> bass{};
    std::array<double, 4> loudness{};
    for (const Candidate& c : candidates) {
        const long inBar = ((c.sixteenth % 16) + 16) % 16;
        if (inBar % 4 == 0) {
            bass[static_cast<std::size_t>(inBar / 4)] += c.bass;
            loudness[static_cast<std::size_t>(inBar / 4)] += c.loudness;
        }
    }
    // -1, 0 or 1 as a is below, level with or above b.
    auto compare = [](double a, double b) {
        if (std::abs(a - b) <= TIE_SHARE * std::max(std::abs(a), std::abs(b))) {
            return 0;
        }
        return a < b ? -1 : 1;
    };
    std::size_t best = 0;
    for (std::size_t j = 1; j < 4; ++j) {
        const int byBass = compare(bass[j], bass[best]);
        if (byBass > 0 || (byBass == 0 && compare(loudness[j], loudness[best]) > 0)) {
            best = j;
        }
    }
    return static_cast<long>(best);
}

// Ranks the sounds: how strong and how loud they are among the song's
// sounds (each as a share, 0 the weakest, 1 the strongest; the onset
// detector's strength alone would put the hi-hat above the kick), plus
// the weight of their place in the bar as the metre has it: the first
// beat most, then the third, then the second and fourth, the eighths
// between less, the sixteenths between those least. A drum machine
// plays the same sound many times over: such sounds rank equal however
// the build rounds them, and their place in the bar, then their time,
// decides between them.
void scoreCandidates(std::vector<Candidate>& candidates) {
    if (candidates.empty()) {
        return;
    }
    auto ranker = [&](auto field) {
        std::vector<double> sorted;
        for (const Candidate& c : candidates) {
            sorted.push_back(field(c));
        }
        std::sort(sorted.begin(), sorted.end());
        // Sounds within TIE_SHARE of each other count as equally strong.
        return [sorted = std::move(sorted)](double value) {
            const auto below =
                std::lower_bound(sorted.begin(), sorted.end(), value * (1.0 - TIE_SHARE)) - sorted.begin();
            return static_cast<double>(below) / static_cast<double>(sorted.size());
        };
    };
    const auto strengthRank = ranker([](const Candidate& c) { return c.strength; });
    const auto loudnessRank = ranker([](const Candidate& c) { return c.loudness; });
    const long downbeat = downbeatOf(candidates);
    for (Candidate& c : candidates) {
        const long place = (((c.sixteenth - 4 * downbeat) % 16) + 16) % 16;
        c.score = strengthRank(c.strength) + loudnessRank(c.loudness) +
                  (place == 0       ? 1.0
                   : place == 8     ? 0.7
                   : place % 4 == 0 ? 0.5
                   : place % 2 == 1 ? -0.3
                                    : 0.0);
    }
}

// The strongest heard onset on each sixteenth of the grid.
std::vector<Candidate> candidatesOf(const std::vector<HeardOnset>& onsets, const BeatGrid& grid,
                                    double seconds) {
    std::map<long, Candidate> bySixteenth;
    const double sixteenth = grid.beatSeconds / 4.0;
    for (const HeardOnset& o : onsets) {
        const long s = grid.sixteenthAt(o.seconds);
        const double t = grid.sixteenthTime(s);
        if (t < 0.0 || t > seconds || std::abs(o.seconds - t) > OFF_GRID_SHARE * sixteenth) {
            continue;
        }
        const Candidate c{s, o.strength, 0.0, o.sustain, o.brightness, o.bass, o.loudness};
        auto [it, inserted] = bySixteenth.try_emplace(s, c);
        if (!inserted && o.strength > it->second.strength) {
            it->second = c;
        }
    }
    std::vector<Candidate> out;
    out.reserve(bySixteenth.size());
    for (const auto& [s, c] : bySixteenth) {
        out.push_back(c);
    }
    scoreCandidates(out);
    return out;
}

// Picks a difficulty's notes: the strongest sounds first, each kept if it
// keeps its distance from those already kept and its bar is not full.
std::vector<Placed> pickNotes(const std::vector<Candidate>& candidates, const Level& level,
                              const BeatGrid& grid, double seconds) {
    std::vector<const Candidate*> order;
    for (const Candidate& c : candidates) {
        if (c.sixteenth % level.grid == 0) {
            order.push_back(&c);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Candidate* a, const Candidate* b) { return a->score > b->score; });
    const auto wanted = static_cast<std::size_t>(std::ceil(level.perBeat * seconds / grid.beatSeconds));
    const auto holdBudget = static_cast<std::size_t>(level.holdShare * static_cast<double>(wanted));

    // A hold does not swallow a sound this level would chart anyway: one
    // scoring at least as high as the last note the level wants.
    const double charted = order.empty() ? 0.0 : order[std::min(wanted, order.size()) - 1]->score;
    std::map<long, double> scores; // by sixteenth, of every sound
    for (const Candidate& c : candidates) {
        scores.emplace(c.sixteenth, c.score);
    }
    auto swallows = [&](long from, long to) {
        for (auto it = scores.upper_bound(from); it != scores.end() && it->first <= to + level.gap; ++it) {
            if (it->second >= charted) {
                return true;
            }
        }
        return false;
    };

    std::map<long, Placed> kept; // by sixteenth
    std::map<long, int> perBar;
    std::size_t holds = 0;
    auto freeSpan = [&](long from, long to) {
        // No kept note may start in [from - gap, to + gap), nor may a kept
        // hold (with its gap) reach into it.
        auto it = kept.lower_bound(from - level.gap - 16);
        for (; it != kept.end() && it->first < to + level.gap; ++it) {
            const long end = it->first + it->second.holdSixteenths;
            if (end + level.gap > from && it->first < to + level.gap) {
                return false;
            }
        }
        return true;
    };
    for (const Candidate* c : order) {
        if (kept.size() >= wanted) {
            break;
        }
        const long bar = c->sixteenth >= 0 ? c->sixteenth / 16 : -1;
        if (perBar[bar] >= level.perBar || !freeSpan(c->sixteenth, c->sixteenth)) {
            continue;
        }
        int hold = 0;
        if (holds < holdBudget) {
            for (int h : level.holds) {
                if (h == 0) {
                    break;
                }
                const long end = c->sixteenth + h;
                if (c->sustain >= h * grid.beatSeconds / 4.0 && grid.sixteenthTime(end) <= seconds &&
                    freeSpan(c->sixteenth, end) && !swallows(c->sixteenth, end)) {
                    hold = h;
                    break;
                }
            }
        }
        holds += hold > 0 ? 1 : 0;
        kept.emplace(c->sixteenth, Placed{c->sixteenth, hold, c->brightness});
        ++perBar[bar];
    }
    std::vector<Placed> out;
    out.reserve(kept.size());
    for (const auto& [s, p] : kept) {
        out.push_back(p);
    }
    return out;
}

// Note value (`length`) of a hold of `ticks` ticks: 16 / length ticks.
int lengthForHold(int ticks) {
    switch (ticks) {
    case 2:
        return 8;
    case 4:
        return 4;
    case 8:
        return 2;
    case 16:
        return 1;
    default:
        return 0;
    }
}

// The notes in ticks, in two lanes: bright sounds to the right, dark ones
// to the left, never more than a few in a row in one lane.
TandleBeatmap writeBeatmap(const std::vector<Placed>& notes, const BeatGrid& grid, double seconds) {
    TandleBeatmap map;
    map.bpm = grid.tickBpm;
    map.offset = 0;
    map.notelines = 2;
    map.measures = static_cast<int>(std::ceil(seconds / (16.0 * grid.tickSeconds())));
    std::vector<double> bright;
    for (const Placed& p : notes) {
        bright.push_back(p.brightness);
    }
    double median = 0.0;
    if (!bright.empty()) {
        auto mid = bright.begin() + static_cast<long>(bright.size() / 2);
        std::nth_element(bright.begin(), mid, bright.end());
        median = *mid;
    }
    engine::Variant lanes[2] = {engine::Variant::array(), engine::Variant::array()};
    long lastTick = -1;
    long heldUntil = -1; // first tick after the last hold
    int lastLane = 1;
    int run = 0;
    for (const Placed& p : notes) {
        const long tick = grid.tickAt(grid.sixteenthTime(p.sixteenth));
        // Ticks of a coarse grid can meet where heard sixteenths do not;
        // such a note, or one inside a hold, is left out.
        if (tick < 0 || tick <= lastTick || tick < heldUntil) {
            continue;
        }
        int lane = p.brightness > median ? 1 : 0;
        if (lane == lastLane && run >= LONGEST_SAME_LANE) {
            lane = 1 - lane;
        }
        run = lane == lastLane ? run + 1 : 1;
        lastLane = lane;
        int length = 16;
        if (p.holdSixteenths > 0) {
            const int ticks = p.holdSixteenths * grid.ticksPerSixteenth;
            const int held = lengthForHold(ticks);
            if (held != 0) {
                length = held;
                heldUntil = tick + ticks;
            }
        }
        lanes[lane].push_back(engine::Variant::array({tick, length}));
        lastTick = tick;
    }
    map.map = engine::Variant::array({std::move(lanes[0]), std::move(lanes[1])});
    return map;
}

} // namespace

ChartResult chartSong(const DecodedSong& song, const std::function<void(float)>& progress,
                      const std::atomic<bool>* cancel) {
    ChartResult result;
    if (song.sampleRate <= 0 || song.mono.empty()) {
        result.fault = "The song holds no sound to chart.";
        return result;
    }
    const double seconds = static_cast<double>(song.mono.size()) / song.sampleRate;
    auto report = [&](float share) {
        if (progress) {
            progress(std::clamp(share, 0.0f, 1.0f));
        }
    };
    const Listening heard = listenToSong(
        song.mono, song.sampleRate, [&](float share) { report(0.9f * share); }, cancel);
    if (!heard.fault.empty()) {
        result.fault = heard.fault;
        result.songsFault = false;
        return result;
    }
    if (heard.cancelled || (cancel != nullptr && cancel->load())) {
        result.fault = "Charting was cancelled.";
        return result;
    }
    const std::optional<BeatGrid> grid = fitBeatGrid(heard.onsets, heard, seconds);
    if (!grid) {
        result.fault = "No steady beat could be heard in the song.";
        return result;
    }
    report(0.95f);
    const std::vector<Candidate> candidates = candidatesOf(heard.onsets, *grid, seconds);
    ChartedSong chart;
    chart.secondsLength = seconds;
    chart.heardBpm = 60.0 / grid->beatSeconds;
    chart.firstBeatSeconds = grid->firstBeat;
    chart.worstGridErrorSeconds = grid->worstError;
    for (std::size_t d = 0; d < LEVELS.size(); ++d) {
        TandleBeatmap& map = chart.beatmaps[d];
        map = writeBeatmap(pickNotes(candidates, LEVELS[d], *grid, seconds), *grid, seconds);
        map.artist = song.artist;
        map.track_name = song.title;
        if (map.map[0].empty() && map.map[1].empty()) {
            result.fault = "The song has too few clear sounds to chart.";
            return result;
        }
    }
    report(1.0f);
    result.chart = std::move(chart);
    return result;
}

} // namespace tumblepaw
