/*
 * Turns a run of taps into one offset. start() resets the shared state, takeDueClicks() and tap()
 * both measure time from firstClick_, and the tap that fills the quota clears running_. The kept
 * differences outlive the run, so result() stays readable until the next start().
 */
#include "classes/main_menu/timing_calibration.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

void TimingCalibration::start(double now) {
    running_ = true;
    firstClick_ = now + CLICK_INTERVAL;
    clicksPlayed_ = 0;
    ignored_ = 0;
    differences_.clear();
}

int TimingCalibration::takeDueClicks(double now) {
    if (!running_ || now < firstClick_) {
        return 0;
    }
    // The + 1 counts the click at firstClick_ itself: 1.3 s after it, floor(1.3 / 0.6) + 1 = 3
    // clicks are due.
    const int due = static_cast<int>(std::floor((now - firstClick_) / CLICK_INTERVAL)) + 1;
    const int fresh = std::max(due - clicksPlayed_, 0);
    clicksPlayed_ = std::max(clicksPlayed_, due);
    return fresh;
}

bool TimingCalibration::tap(double when) {
    if (!running_) {
        return false;
    }
    // The nearest click, never one before the first.
    const double index = std::max(std::round((when - firstClick_) / CLICK_INTERVAL), 0.0);
    // Positive when the tap is late, negative when early; a tap 0.1 s before the first click gives
    // -0.1.
    const double difference = when - clickTime(static_cast<int>(index));
    if (std::abs(difference) > FAR_OFF) {
        ++ignored_;
        return false;
    }
    differences_.push_back(difference);
    if (counted() >= TAPS) {
        running_ = false;
    }
    return true;
}

std::optional<TimingCalibration::Result> TimingCalibration::result() const {
    if (counted() < TAPS) {
        return std::nullopt;
    }
    std::vector<double> sorted = differences_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // With 16 differences this averages sorted[7] and sorted[8].
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    double mean = 0;
    for (double d : sorted) {
        mean += d;
    }
    mean /= static_cast<double>(n);
    double variance = 0;
    for (double d : sorted) {
        variance += (d - mean) * (d - mean);
    }
    variance /= static_cast<double>(n);
    Result r;
    r.offsetMs = std::clamp(std::round(median * 1000), -MAX_OFFSET_MS, MAX_OFFSET_MS);
    r.spreadMs = std::round(std::sqrt(variance) * 1000);
    return r;
}

} // namespace tumblepaw
