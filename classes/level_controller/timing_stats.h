#pragma once
// The player's timing over a level: each press graded by its timing adds
// how far it came from the moment the platform's centre crossed the hit
// line (the centre of every window), early negative, late positive. The win
// screen shows their mean and spread.

#include <string>

namespace tumblepaw {

class TimingStats {
public:
    // Below this mean, in milliseconds either way, the player is told they
    // are on time: less than one frame of a 240 Hz screen, far inside the
    // perfect window (75 ms either side), so no correction is worth making.
    static constexpr double ON_TIME_MS = 5;

    void add(double offsetSeconds);
    int count() const { return count_; }
    // The mean offset and its spread (the standard deviation over every
    // press added), in milliseconds; 0 before the first press.
    double meanMs() const;
    double spreadMs() const;

    // The win screen's line, from the texts of codes ES_TIMING_EARLY,
    // ES_TIMING_LATE and ES_TIMING_ON_TIME, where {ms} stands for the
    // mean and {spread} for the spread, both rounded to whole milliseconds;
    // empty when no press was added.
    std::string summary() const;

private:
    int count_ = 0;
    double sum_ = 0;
    double sumOfSquares_ = 0;
};

} // namespace tumblepaw
