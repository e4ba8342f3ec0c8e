/*
 * Gathers named durations and timed events in one shared object and turns them into a line of
 * text. start() empties both lists and sets the origin, add() and Scope fill the steps, mark()
 * fills the events, and report() reads them back. One non-recursive mutex guards all of this
 * state, so a method that holds it must not call another that locks it.
 */
#include "engine/core/startup_times.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    return text;
}

} // namespace

StartupTimes& StartupTimes::instance() {
    static StartupTimes times;
    return times;
}

void StartupTimes::start(Clock::time_point launch) {
    std::lock_guard lock(mutex_);
    recording_ = true;
    launch_ = launch;
    steps_.clear();
    events_.clear();
}

void StartupTimes::stop() {
    std::lock_guard lock(mutex_);
    recording_ = false;
}

bool StartupTimes::recording() const {
    std::lock_guard lock(mutex_);
    return recording_;
}

void StartupTimes::add(std::string_view step, double seconds) {
    std::lock_guard lock(mutex_);
    if (!recording_) {
        return;
    }
    // Two adds of 0.010 and 0.015 under one name leave one step of 25.0 ms with a count of 2.
    auto it = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) { return s.name == step; });
    if (it == steps_.end()) {
        steps_.push_back(Step{std::string(step), 0, 0});
        // push_back may have moved the storage, so the old iterator cannot be used.
        it = steps_.end() - 1;
    }
    it->seconds += seconds;
    ++it->count;
}

void StartupTimes::mark(std::string_view event) {
    std::lock_guard lock(mutex_);
    if (recording_) {
        // The clock is read under the lock, which keeps events in time order across threads.
        events_.push_back(
            Event{std::string(event), std::chrono::duration<double>(Clock::now() - launch_).count()});
    }
}

double StartupTimes::sinceLaunch() const {
    std::lock_guard lock(mutex_);
    return std::chrono::duration<double>(Clock::now() - launch_).count();
}

std::string StartupTimes::report() const {
    std::lock_guard lock(mutex_);
    std::string line;
    auto separate = [&line] {
        if (!line.empty()) {
            line += "; ";
        }
    };
    for (const Step& s : steps_) {
        separate();
        line += s.name + " " + milliseconds(s.seconds);
        if (s.count > 1) {
            line += " (" + std::to_string(s.count) + " times)";
        }
    }
    for (const Event& e : events_) {
        separate();
        line += e.name + " at " + milliseconds(e.seconds);
    }
    return line;
}

// Only a view of the name is kept, so its text must outlive the scope. A scope begun before
// start() adds nothing, and add() drops one that ends after stop().
StartupTimes::Scope::Scope(std::string_view step)
    : step_(step), begin_(Clock::now()), active_(StartupTimes::instance().recording()) {}

StartupTimes::Scope::~Scope() {
    if (active_) {
        StartupTimes::instance().add(step_, std::chrono::duration<double>(Clock::now() - begin_).count());
    }
}

} // namespace engine
