#pragma once
// LevelClockSync: keeps the level's fixed steps in line with the music.
//
// The level clock (playtime) grows by exactly 1/60 s per fixed step, and the
// tree runs as many steps as its step clock feeds it. Fed by the wall clock,
// the level drifts from the track whenever the sound device's clock runs a
// little fast or slow, or the track starts late. While the track plays this
// feeds the steps from the device's playing position instead, so the level
// clock follows the track's own time.
//
// The device reports its position in buffer-sized jumps, so the position is
// smoothed: an estimate advances with the frame time at a learnt rate and is
// pulled gently towards each reading (a second-order tracking loop). The
// feed is what brings the level clock (playtime plus the steps' accumulated
// remainder) to the anchor plus that estimate. When the sync starts, the
// anchor is the level clock at that moment less the position, so nothing
// jumps; when it stops, the wall clock takes over at the same rate.

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class SceneTree;
}

namespace tumblepaw {

class LevelClockSync {
public:
    // Pull of each reading on the estimate, per frame, and of the error on
    // the learnt rate.
    static constexpr double POSITION_GAIN = 0.08;
    static constexpr double RATE_GAIN = 0.002;
    // A reading this far from the estimate is a seek or a stall, not
    // jitter: the estimate jumps to it.
    static constexpr double RESYNC_SECONDS = 0.25;
    // The learnt rate stays within this of 1 (a device clock is never
    // further off than a fraction of a percent).
    static constexpr double MAX_RATE_DEVIATION = 0.01;

    // `levelClock` gives the level's clock without the accumulator
    // (playtime); `audioPosition` the track's playing position in seconds,
    // or nothing when the track is not playing (the wall clock then feeds
    // the steps until the level stops the sync).
    using Position = std::function<std::optional<double>()>;
    LevelClockSync(std::function<double()> levelClock, Position audioPosition);
    ~LevelClockSync();
    LevelClockSync(const LevelClockSync&) = delete;
    LevelClockSync& operator=(const LevelClockSync&) = delete;

    // Takes over the tree's step clock, anchored so that nothing jumps.
    void start(engine::SceneTree& tree);
    // Gives the step clock back to the wall clock (only if it is still ours).
    void stop();
    bool isActive() const { return tree_ != nullptr; }

    // The step feed for a frame of `realDelta` seconds (what the tree calls).
    double feed(double realDelta);

    double estimate() const { return estimate_; }
    double rate() const { return rate_; }
    double anchor() const { return anchor_; }

private:
    double levelClockNow() const;

    std::function<double()> levelClock_;
    Position audioPosition_;
    engine::SceneTree* tree_ = nullptr;
    double anchor_ = 0;
    double estimate_ = 0;
    double rate_ = 1;
    uint64_t token_ = 0;
};

} // namespace tumblepaw
