#pragma once
// LevelClockSync: keeps the level's fixed steps in line with the music.
//
// The level clock (playtime) grows by exactly 1/60 s per fixed step, and the
// tree runs as many steps as its step clock feeds it. Fed by the wall clock,
// the level drifts from the track whenever the sound device's clock runs a
// little fast or slow, the track starts late or the device stalls. While the
// track plays this feeds the steps from the device's playing position
// instead, so the level clock follows what is heard.
//
// A device reports its position in steps (whole buffers, or the frames of a
// smoothed clock), so each reading only bounds what is heard. When the
// reading changes, what is heard has just passed it, and had not yet at the
// frame before: the change gives a lower and an upper bound that move on at
// the device's rate. The estimate is the tightest lower bound of the last
// second of changes; a new change that contradicts them (a seek, or the
// device going on after a stall) starts the bounds afresh. A reading that
// stands for longer than one step of the device means the device has
// stalled: the estimate stops there instead of running ahead of the music.
// The rate is learnt from the estimate over several seconds.
//
// The feed is what brings the level clock (playtime plus the steps'
// accumulated remainder) to the anchor plus the estimate: the anchor is the
// level clock at which the track's start is heard. The level knows it (the
// end of its countdown); without it the sync anchors on the level clock at
// its start, so nothing jumps. A track that has only just started is heard
// after the device's output latency, so the estimate starts that far back.
// When the sync stops, the wall clock takes over at the same rate. While it
// feeds the steps, a frame may run more of them than the tree's usual cap,
// so that slow frames do not leave the level behind the music.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace engine {
class SceneTree;
}

namespace tumblepaw {

class LevelClockSync {
public:
    // Changes older than this no longer bound the estimate.
    static constexpr double WINDOW_SECONDS = 2.0;
    // How far two bounds may disagree before the device is taken to have
    // jumped (timer and scheduling noise of the readings).
    static constexpr double TOLERANCE_SECONDS = 0.002;
    // The longest a reading stands while the device plays, until the
    // device has shown its own step (more than any buffer the game opens).
    static constexpr double FIRST_STEP_SECONDS = 0.1;
    // The rate is measured over at least this span of the estimate.
    static constexpr double RATE_SPAN_SECONDS = 4.0;
    // The learnt rate stays within this of 1 (a device clock is never
    // further off than a fraction of a percent).
    static constexpr double MAX_RATE_DEVIATION = 0.01;
    // The most fixed steps a frame runs while the music feeds them. The
    // tree's usual cap guards against a spiral of ever longer catch-ups; here
    // the feed is bounded by what the music has played, and steps that the
    // cap dropped would leave the level behind the music for good whenever
    // frames come slower than the cap covers (a loaded phone or browser
    // drawing a few frames a second): half a second of steps per frame.
    static constexpr int MAX_STEPS_PER_FRAME = 30;

    // `levelClock` gives the level's clock without the accumulator
    // (playtime, running on past the last spawn); `audioPosition` the track's heard position in seconds,
    // or nothing when the track is not playing (the wall clock then feeds
    // the steps until the level stops the sync); `outputLatency` the
    // seconds from the mixer to the ear that the device reports.
    using Position = std::function<std::optional<double>()>;
    LevelClockSync(std::function<double()> levelClock, Position audioPosition,
                   std::function<double()> outputLatency = {});
    ~LevelClockSync();
    LevelClockSync(const LevelClockSync&) = delete;
    LevelClockSync& operator=(const LevelClockSync&) = delete;

    // Takes over the tree's step clock, with the level clock at which the
    // track's start is heard, or anchored so that nothing jumps.
    void start(engine::SceneTree& tree, std::optional<double> trackStartClock = std::nullopt);
    // Gives the step clock back to the wall clock (only if it is still ours).
    void stop();
    bool isActive() const { return tree_ != nullptr; }

    // The step feed for a frame of `realDelta` seconds (what the tree calls).
    double feed(double realDelta);

    // The level clock at a moment of the events' clock, and back, on the
    // line the steps are fed along: a press during a frame stall lies where
    // the music was, though the steps that reach it run only after the
    // stall. Nothing before the first feed or while the wall clock feeds.
    std::optional<double> levelClockAt(double eventTime) const;
    std::optional<double> eventTimeAt(double levelClock) const;

    double estimate() const { return estimate_; }
    double rate() const { return rate_; }
    double anchor() const { return anchor_; }

private:
    // One change of the reading: to `reading` at `at`, still below it at
    // `before` (the frame before), times on the sync's own clock.
    struct Change {
        double reading = 0;
        double at = 0;
        double before = 0;
    };

    double levelClockNow() const;
    void observe(double reading, double frame);
    void restartBounds(const Change& change);
    // The bounds on what is heard now, with the rate taken `rateSlack`
    // lower (upper: higher) than learnt.
    double lowerBound(double rateSlack = 0) const;
    double upperBound(double rateSlack = 0) const;
    // The most the device moves its reading by in one step.
    double stepSeconds() const;
    void learnRate();

    std::function<double()> levelClock_;
    Position audioPosition_;
    std::function<double()> outputLatency_;
    engine::SceneTree* tree_ = nullptr;
    double anchor_ = 0;
    double estimate_ = 0;
    double rate_ = 1;
    uint64_t token_ = 0;

    double now_ = 0; // the sync's own clock: the frames' real time
    // The events' clock at the end of the last frame fed from the device.
    std::optional<double> eventNow_;
    double startEstimate_ = 0;
    std::optional<double> lastReading_;
    std::deque<Change> changes_;
    double boundsSince_ = 0;
    std::optional<double> rateFrom_; // the sync's clock where the span starts
    double rateFromEstimate_ = 0;
};

} // namespace tumblepaw
