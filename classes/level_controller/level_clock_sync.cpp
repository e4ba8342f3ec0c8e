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
// The tree's own cap on steps per frame is kept beside the owner, so that it
// comes back when the last sync hands the clock back.
struct ClockOwner {
    uint64_t token = 0;
    std::optional<int> treeCap;
};

std::map<const engine::SceneTree*, ClockOwner>& clockOwners() {
    static std::map<const engine::SceneTree*, ClockOwner> owners;
    return owners;
}

uint64_t nextToken() {
    static uint64_t token = 0;
    return ++token;
}

} // namespace

LevelClockSync::LevelClockSync(std::function<double()> levelClock, Position audioPosition,
                               std::function<double()> outputLatency)
    : levelClock_(std::move(levelClock)), audioPosition_(std::move(audioPosition)),
      outputLatency_(std::move(outputLatency)) {}

LevelClockSync::~LevelClockSync() {
    stop();
}

double LevelClockSync::levelClockNow() const {
    return levelClock_() + (tree_ != nullptr ? tree_->stepAccumulator() : 0.0);
}

void LevelClockSync::start(engine::SceneTree& tree, std::optional<double> trackStartClock) {
    stop();
    tree_ = &tree;
    token_ = nextToken();
    auto& owners = clockOwners();
    if (auto held = owners.find(tree_); held != owners.end()) {
        held->second.token = token_;
    } else {
        owners[tree_] = {token_, tree.maxStepsPerFrame()};
    }
    if (const std::optional<int> cap = tree.maxStepsPerFrame()) {
        tree.setMaxStepsPerFrame(std::max(*cap, MAX_STEPS_PER_FRAME));
    }
    lastReading_ = audioPosition_();
    // A track at its very start is heard only once the device has played
    // out what it holds; a reading never goes below 0, so it cannot say so.
    double latency = outputLatency_ ? std::max(0.0, outputLatency_()) : 0.0;
    startEstimate_ = lastReading_.value_or(0.0) > 0 ? *lastReading_ : -latency;
    estimate_ = startEstimate_;
    now_ = 0;
    eventNow_.reset();
    changes_.clear();
    rateFrom_.reset();
    rate_ = 1;
    anchor_ = trackStartClock.value_or(levelClockNow() - estimate_);
    tree.setStepClock([this](double realDelta) { return feed(realDelta); });
}

void LevelClockSync::stop() {
    if (tree_ == nullptr) {
        return;
    }
    auto& owners = clockOwners();
    auto it = owners.find(tree_);
    if (it != owners.end() && it->second.token == token_) {
        tree_->setMaxStepsPerFrame(it->second.treeCap);
        owners.erase(it);
        tree_->setStepClock({});
    }
    tree_ = nullptr;
}

double LevelClockSync::lowerBound(double rateSlack) const {
    double bound = -1e300;
    for (const Change& c : changes_) {
        bound = std::max(bound, c.reading + (rate_ - rateSlack) * (now_ - c.at));
    }
    return bound;
}

double LevelClockSync::upperBound(double rateSlack) const {
    double bound = 1e300;
    for (const Change& c : changes_) {
        bound = std::min(bound, c.reading + (rate_ + rateSlack) * (now_ - c.before));
    }
    return bound;
}

double LevelClockSync::stepSeconds() const {
    double step = 0;
    for (size_t i = 1; i < changes_.size(); ++i) {
        step = std::max(step, changes_[i].reading - changes_[i - 1].reading);
    }
    return step > 0 ? step : FIRST_STEP_SECONDS;
}

void LevelClockSync::restartBounds(const Change& change) {
    changes_.clear();
    changes_.push_back(change);
    boundsSince_ = now_;
    rateFrom_.reset();
}

void LevelClockSync::observe(double reading, double frame) {
    if (lastReading_ && *lastReading_ == reading) {
        return;
    }
    lastReading_ = reading;
    Change change{reading, now_, now_ - frame};
    if (changes_.empty()) {
        restartBounds(change);
        return;
    }
    // What is heard now is at least the new reading, and was below it a
    // frame ago. Bounds that cannot hold together, even at any rate the
    // device may have, mean the device jumped.
    double lower = reading;
    double upper = reading + (rate_ + MAX_RATE_DEVIATION) * frame;
    if (lower > upperBound(MAX_RATE_DEVIATION) + TOLERANCE_SECONDS ||
        upper < lowerBound(MAX_RATE_DEVIATION) - TOLERANCE_SECONDS) {
        restartBounds(change);
        return;
    }
    changes_.push_back(change);
    while (changes_.size() > 1 && changes_.front().at < now_ - WINDOW_SECONDS) {
        changes_.pop_front();
    }
}

void LevelClockSync::learnRate() {
    if (!rateFrom_) {
        // Once the bounds have had a while to close in.
        if (now_ - boundsSince_ >= WINDOW_SECONDS) {
            rateFrom_ = now_;
            rateFromEstimate_ = estimate_;
        }
        return;
    }
    double span = now_ - *rateFrom_;
    if (span >= RATE_SPAN_SECONDS) {
        rate_ = std::clamp((estimate_ - rateFromEstimate_) / span, 1 - MAX_RATE_DEVIATION,
                           1 + MAX_RATE_DEVIATION);
    }
}

std::optional<double> LevelClockSync::levelClockAt(double eventTime) const {
    if (!isActive() || !eventNow_) {
        return std::nullopt;
    }
    return anchor_ + estimate_ + rate_ * (eventTime - *eventNow_);
}

std::optional<double> LevelClockSync::eventTimeAt(double levelClock) const {
    if (!isActive() || !eventNow_) {
        return std::nullopt;
    }
    return *eventNow_ + (levelClock - anchor_ - estimate_) / rate_;
}

double LevelClockSync::feed(double realDelta) {
    now_ += realDelta;
    std::optional<double> reading = audioPosition_();
    if (!reading) {
        // Not playing (ended, or about to be stopped): the wall clock, at
        // the rate the level already runs, so nothing jumps.
        eventNow_.reset();
        return realDelta;
    }
    eventNow_ = tree_ != nullptr ? tree_->frameEnd() : now_;
    observe(*reading, realDelta);
    if (changes_.empty()) {
        estimate_ = std::min(startEstimate_ + rate_ * now_, *reading + FIRST_STEP_SECONDS);
    } else {
        // A reading stands for at most one step of the device: past that
        // the device has stalled, and the music with it.
        double lower = lowerBound();
        double stalledAt = changes_.back().reading + stepSeconds();
        estimate_ = std::min(lower, stalledAt);
        if (lower <= stalledAt) {
            learnRate();
        }
    }
    return (anchor_ + estimate_) - levelClockNow();
}

} // namespace tumblepaw
