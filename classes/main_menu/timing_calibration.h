#pragma once
// TimingCalibration: finds the player's timing offset from a steady click
// track. The clicks come every CLICK_INTERVAL seconds; each tap is measured
// against the click nearest to it, and a tap further than FAR_OFF from every
// click is a slip, not a try, and counts for nothing. Once TAPS taps have
// counted, the median of their differences is the offset (robust against the
// odd early or late tap) and their standard deviation its spread.
//
// Every moment is on one clock, the one that stamps the input events: the
// clicks are scheduled on it and the taps carry their own time on it.

#include <optional>
#include <vector>

namespace tumblepaw {

class TimingCalibration {
public:
    static constexpr int TAPS = 16;
    // 100 clicks a minute: slow enough to tap comfortably, and a tap this
    // far from a click is always nearer to it than to the next one.
    static constexpr double CLICK_INTERVAL = 0.6;
    static constexpr double FAR_OFF = 0.25;
    // What the offset setting can hold, in milliseconds.
    static constexpr double MAX_OFFSET_MS = 300;

    struct Result {
        double offsetMs = 0;
        double spreadMs = 0;
    };

    // Starts over: the first click is CLICK_INTERVAL after `now`.
    void start(double now);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // How many clicks have come due by `now` since the last call (the caller
    // plays one sound for any number of them: a stall does not burst).
    int takeDueClicks(double now);
    // The moment of click `index`, from 0.
    double clickTime(int index) const { return firstClick_ + index * CLICK_INTERVAL; }

    // A tap at `when`; true when it counted. The last tap ends the run.
    bool tap(double when);
    int counted() const { return static_cast<int>(differences_.size()); }
    int ignored() const { return ignored_; }

    // The outcome once TAPS taps counted; the offset kept within the
    // setting's range.
    std::optional<Result> result() const;

private:
    bool running_ = false;
    double firstClick_ = 0;
    int clicksPlayed_ = 0;
    int ignored_ = 0;
    std::vector<double> differences_;
};

} // namespace tumblepaw
