#pragma once
// StartupTimes: where the wall time from launch to the first screen after
// the splash goes (the window and its OpenGL context, the shaders, the sound
// device, the first uploads of images and glyphs, ...). Parts of the program
// add the time of their steps under a name; repeated steps of one name add
// up. A diagnostic of the program (--startup-times), so it reads the wall
// clock, never the tree's; it records only while started, and is safe to
// call from any thread (images may be decoded off the main thread).

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StartupTimes {
public:
    using Clock = std::chrono::steady_clock;

    static StartupTimes& instance();

    // Records from now on; times are counted from `launch`.
    void start(Clock::time_point launch = Clock::now());
    // Stops recording; what was recorded stays for report().
    void stop();
    bool recording() const;
    // Adds `seconds` to the step named `step` (kept in the order first seen).
    void add(std::string_view step, double seconds);
    // Notes that `event` happened now ("first frame on screen").
    void mark(std::string_view event);
    // Seconds from the launch to now.
    double sinceLaunch() const;

    // One line: every step with its total and how many times it ran, then
    // every event with its time from the launch, in milliseconds.
    std::string report() const;

    // Adds the lifetime of the scope to a step (nothing when not recording).
    class Scope {
    public:
        explicit Scope(std::string_view step);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string_view step_;
        Clock::time_point begin_;
        bool active_;
    };

private:
    struct Step {
        std::string name;
        double seconds = 0;
        int count = 0;
    };
    struct Event {
        std::string name;
        double seconds = 0;
    };

    mutable std::mutex mutex_;
    bool recording_ = false;
    Clock::time_point launch_;
    std::vector<Step> steps_;
    std::vector<Event> events_;
};

} // namespace engine
