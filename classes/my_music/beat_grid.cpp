#include "classes/my_music/beat_grid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tumblepaw {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Tempi the tracker's reading is folded into before the search, by
// doubling or halving: the octave where a beat feels like a step to take,
// so that the easy notes on beats are neither a sprint nor a crawl.
constexpr double SLOWEST_BPM = 90.0;
constexpr double FASTEST_BPM = 190.0;
// The search looks this far (as a fraction) around the tracker's tempo.
constexpr double SEARCH_SPAN = 0.04;
constexpr std::size_t FEWEST_ONSETS = 8;

// How strongly the onsets agree with a grid of sixteenths of a beat of
// `beat` seconds split in `perBeat`: the sum of their phasors on it.
std::complex<double> gridPhasor(const std::vector<HeardOnset>& onsets, const std::vector<double>& weights,
                                double beat, double perBeat) {
    std::complex<double> sum = 0.0;
    const double cycles = perBeat / beat;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const double angle = TWO_PI * onsets[i].seconds * cycles;
        sum += weights[i] * std::complex<double>(std::cos(angle), std::sin(angle));
    }
    return sum;
}

double wrapPhase(double seconds, double period) {
    double p = std::fmod(seconds, period);
    return p < 0.0 ? p + period : p;
}

} // namespace

long BeatGrid::sixteenthAt(double seconds) const {
    return std::lround((seconds - firstBeat) * 4.0 / beatSeconds);
}

long BeatGrid::tickAt(double seconds) const {
    return std::lround(seconds / tickSeconds());
}

BeatGrid chooseTickTempo(double beatSeconds, double firstBeat, double songSeconds) {
    BeatGrid best;
    bool haveBest = false;
    for (int multiple : {1, 2, 4}) {
        BeatGrid grid;
        grid.beatSeconds = beatSeconds;
        grid.firstBeat = firstBeat;
        grid.ticksPerSixteenth = multiple;
        grid.tickBpm = std::max(1, static_cast<int>(std::lround(multiple * 60.0 / beatSeconds)));
        const double tick = grid.tickSeconds();
        for (double t = firstBeat; t <= songSeconds + beatSeconds; t += beatSeconds / 4.0) {
            const double onTick = std::round(t / tick) * tick;
            grid.worstError = std::max(grid.worstError, std::abs(onTick - t));
        }
        if (grid.worstError <= GOOD_GRID_ERROR) {
            return grid;
        }
        if (!haveBest || grid.worstError < best.worstError) {
            best = grid;
            haveBest = true;
        }
    }
    return best;
}

std::optional<BeatGrid> fitBeatGrid(const std::vector<HeardOnset>& onsets, const Listening& heard,
                                    double songSeconds) {
    const double trackerBpm = heard.trackerBpm;
    if (onsets.size() < FEWEST_ONSETS || songSeconds <= 0.0) {
        return std::nullopt;
    }
    double bpm = trackerBpm > 0.0 ? trackerBpm : 120.0;
    while (bpm < SLOWEST_BPM) {
        bpm *= 2.0;
    }
    while (bpm >= FASTEST_BPM) {
        bpm /= 2.0;
    }

    // Strong onsets count more, but no single one dominates.
    std::vector<double> strengths;
    strengths.reserve(onsets.size());
    for (const HeardOnset& o : onsets) {
        strengths.push_back(o.strength);
    }
    auto mid = strengths.begin() + static_cast<long>(strengths.size() / 2);
    std::nth_element(strengths.begin(), mid, strengths.end());
    const double median = std::max(*mid, 1e-9);
    std::vector<double> weights;
    weights.reserve(onsets.size());
    for (const HeardOnset& o : onsets) {
        weights.push_back(std::clamp(o.strength / median, 0.25, 4.0));
    }

    // Search the beat length: steps small enough that the grid's phase at
    // the end of the song moves by a hundredth of a sixteenth per step.
    const double guess = 60.0 / bpm;
    const double step = 0.01 * guess * guess / (4.0 * songSeconds);
    double bestBeat = guess;
    double bestScore = -1.0;
    for (double beat = guess * (1.0 - SEARCH_SPAN); beat <= guess * (1.0 + SEARCH_SPAN); beat += step) {
        // The beat, eighth and sixteenth grids together: the sixteenths
        // alone also line up at tempi a sixteenth per bar or so apart.
        const double score = std::abs(gridPhasor(onsets, weights, beat, 1.0)) +
                             std::abs(gridPhasor(onsets, weights, beat, 2.0)) +
                             std::abs(gridPhasor(onsets, weights, beat, 4.0));
        if (score > bestScore) {
            bestScore = score;
            bestBeat = beat;
        }
    }

    // Refine by least squares over the onsets that sit near the grid: each
    // is given its sixteenth's number, and a line through (number, time)
    // gives the sixteenth's length and the grid's start.
    double sixteenth = bestBeat / 4.0;
    double start =
        wrapPhase(std::arg(gridPhasor(onsets, weights, bestBeat, 4.0)) / TWO_PI * sixteenth, sixteenth);
    for (int round = 0; round < 4; ++round) {
        double sw = 0, sn = 0, st = 0, snn = 0, snt = 0;
        std::size_t used = 0;
        for (std::size_t i = 0; i < onsets.size(); ++i) {
            const double t = onsets[i].seconds;
            const double n = std::round((t - start) / sixteenth);
            if (std::abs(t - (start + n * sixteenth)) > sixteenth / 6.0) {
                continue;
            }
            const double w = weights[i];
            sw += w;
            sn += w * n;
            st += w * t;
            snn += w * n * n;
            snt += w * n * t;
            ++used;
        }
        const double det = sw * snn - sn * sn;
        if (used < FEWEST_ONSETS || det <= 0.0) {
            break;
        }
        sixteenth = (sw * snt - sn * st) / det;
        start = (st - sixteenth * sn) / sw;
    }
    const double beat = 4.0 * sixteenth;
    if (!(beat > 60.0 / (1.2 * FASTEST_BPM) && beat < 60.0 / (0.8 * SLOWEST_BPM))) {
        return std::nullopt;
    }

    // Which of the four sixteenths is the beat: the one the tracker's
    // beats fall on most (it weighs the whole sound, where a busy hi-hat
    // between the beats would outnumber the kicks among the onsets); with
    // no tracker beats, the one most onsets start on.
    std::vector<double> votes = heard.trackerBeats;
    if (votes.size() < FEWEST_ONSETS) {
        votes.clear();
        for (const HeardOnset& o : onsets) {
            votes.push_back(o.seconds);
        }
    }
    double bestStart = start;
    double bestFit = -1.0;
    for (int j = 0; j < 4; ++j) {
        const double candidate = start + j * sixteenth;
        double fit = 0.0;
        for (double t : votes) {
            const double off = wrapPhase(t - candidate + sixteenth / 2.0, beat) - sixteenth / 2.0;
            fit += std::abs(off) < sixteenth / 3.0 ? 1.0 : 0.0;
        }
        if (fit > bestFit) {
            bestFit = fit;
            bestStart = candidate;
        }
    }
    return chooseTickTempo(beat, wrapPhase(bestStart, beat), songSeconds);
}

} // namespace tumblepaw
