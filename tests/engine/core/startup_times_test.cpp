// The start-up figures: steps of one name add up, in the order first seen,
// events keep their time, and nothing is recorded outside start and stop.

#include "engine/core/startup_times.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace engine::test {
namespace {

TEST(StartupTimes, StepsOfOneNameAddUpInTheOrderFirstSeen) {
    StartupTimes& times = StartupTimes::instance();
    times.start();
    times.add("window", 0.010);
    times.add("image uploads", 0.002);
    times.add("window", 0.0025);
    times.add("image uploads", 0.001);
    times.add("image uploads", 0.0005);
    times.stop();
    EXPECT_EQ(times.report(), "window 12.5 ms (2 times); image uploads 3.5 ms (3 times)");
}

TEST(StartupTimes, NothingIsRecordedOutsideStartAndStop) {
    StartupTimes& times = StartupTimes::instance();
    times.start();
    times.add("window", 0.001);
    times.stop();
    times.add("sound device", 0.5);
    times.mark("first frame on screen");
    { StartupTimes::Scope scope("glyphs"); }
    EXPECT_EQ(times.report(), "window 1.0 ms");
    // A new start forgets the old run.
    times.start();
    times.stop();
    EXPECT_EQ(times.report(), "");
}

TEST(StartupTimes, EventsAreTimedFromTheLaunchAndScopesFromAnyThread) {
    StartupTimes& times = StartupTimes::instance();
    // A launch a whole second ago: the event comes at least that late.
    times.start(StartupTimes::Clock::now() - std::chrono::seconds(1));
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] { StartupTimes::Scope scope("image decoding off the main thread"); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    times.mark("first frame on screen");
    times.stop();
    const std::string report = times.report();
    EXPECT_EQ(report.rfind("image decoding off the main thread ", 0), 0u) << report;
    EXPECT_NE(report.find(" ms (4 times); first frame on screen at "), std::string::npos) << report;
    double at = 0;
    ASSERT_EQ(std::sscanf(report.c_str() + report.find(" at ") + 4, "%lf", &at), 1) << report;
    EXPECT_GE(at, 1000.0) << report;
}

} // namespace
} // namespace engine::test
