#include "classes/level_controller/level_clock_sync.h"

#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tumblepaw {

namespace {

// Which sync holds each tree's step clock: a level that stops after another
// level has taken the clock (a restart keeps both for a frame) must not
// hand the newer one's clock back to the wall.
std::map<const engine::SceneTree*, uint64_t>& clockOwners() {
    static std::map<const engine::SceneTree*, uint64_t> owners;
    return owners;
}

uint64_t nextToken() {
    static uint64_t token = 0;
    return ++token;
}

} // namespace

LevelClockSync::LevelClockSync(std::function<double()> levelClock, Position audioPosition)
    : levelClock_(std::move(levelClock)), audioPosition_(std::move(audioPosition)) {}

LevelClockSync::~LevelClockSync() {
    stop();
}

double LevelClockSync::levelClockNow() const {
    return levelClock_() + (tree_ != nullptr ? tree_->stepAccumulator() : 0.0);
}

void LevelClockSync::start(engine::SceneTree& tree) {
    stop();
    tree_ = &tree;
    token_ = nextToken();
    clockOwners()[tree_] = token_;
    estimate_ = audioPosition_().value_or(0.0);
    rate_ = 1;
    anchor_ = levelClockNow() - estimate_;
    tree.setStepClock([this](double realDelta) { return feed(realDelta); });
}

void LevelClockSync::stop() {
    if (tree_ == nullptr) {
        return;
    }
    auto& owners = clockOwners();
    auto it = owners.find(tree_);
    if (it != owners.end() && it->second == token_) {
        owners.erase(it);
        tree_->setStepClock({});
    }
    tree_ = nullptr;
}

double LevelClockSync::feed(double realDelta) {
    std::optional<double> reading = audioPosition_();
    if (!reading) {
        // Not playing (ended, or about to be stopped): the wall clock, at
        // the rate the level already runs, so nothing jumps.
        return realDelta;
    }
    double predicted = estimate_ + realDelta * rate_;
    double error = *reading - predicted;
    if (std::abs(error) > RESYNC_SECONDS) {
        estimate_ = *reading;
    } else {
        estimate_ = predicted + POSITION_GAIN * error;
        rate_ = std::clamp(rate_ + RATE_GAIN * error, 1 - MAX_RATE_DEVIATION, 1 + MAX_RATE_DEVIATION);
    }
    return (anchor_ + estimate_) - levelClockNow();
}

} // namespace tumblepaw
