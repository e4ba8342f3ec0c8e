/*
 * Keeps only running totals of the offsets, in milliseconds, and derives the mean, the spread and
 * the summary line from them on demand.
 */
#include "classes/level_controller/timing_stats.h"

#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

namespace {

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // cannot loop forever.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

std::string wholeMs(double ms) {
    return std::to_string(static_cast<long long>(std::llround(ms)));
}

} // namespace

void TimingStats::add(double offsetSeconds) {
    const double ms = offsetSeconds * 1000;
    ++count_;
    sum_ += ms;
    sumOfSquares_ += ms * ms;
}

double TimingStats::meanMs() const {
    return count_ > 0 ? sum_ / count_ : 0;
}

double TimingStats::spreadMs() const {
    if (count_ == 0) {
        return 0;
    }
    // Mean of the squares minus square of the mean: offsets of 10 and 30 ms give 500 - 400 = 100,
    // a spread of 10.
    const double mean = meanMs();
    // Rounding can leave the variance of equal offsets a hair below 0.
    return std::sqrt(std::max(0.0, sumOfSquares_ / count_ - mean * mean));
}

std::string TimingStats::summary() const {
    if (count_ == 0) {
        return "";
    }
    const double mean = meanMs();
    // A mean of exactly 5 ms already counts as late. The text carries the direction, so the number
    // goes in unsigned.
    const char* code = std::abs(mean) < ON_TIME_MS ? "ES_TIMING_ON_TIME"
                       : mean < 0                  ? "ES_TIMING_EARLY"
                                                   : "ES_TIMING_LATE";
    std::string text = engine::servers().translation.tr(code);
    replaceAll(text, "{ms}", wholeMs(std::abs(mean)));
    replaceAll(text, "{spread}", wholeMs(spreadMs()));
    return text;
}

} // namespace tumblepaw
