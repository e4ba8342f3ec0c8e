// SIGTERM and SIGINT end a headless run of the real binary at once, through
// the game's normal end, with exit status 0; a run that takes screenshots
// included (its offscreen renderer brings SDL, which would take the signals
// for itself).

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using tumblepaw::testing::ProgramRun;

TEST(ProgramStop, SignalsEndAHeadlessRunWithStatusZero) {
    struct Case {
        const char* signal;
        const char* args;
    };
    const Case cases[] = {
        {"TERM", ""},
        {"INT", ""},
        {"TERM", "--screenshot '{dir}/shot.png@3'"},
    };
    for (const Case& c : cases) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("tumblepaw_stop_" + std::to_string(::getpid()) + "_" + c.signal);
        std::string args = c.args;
        if (auto at = args.find("{dir}"); at != std::string::npos) {
            args.replace(at, 5, dir.string());
        }
        // Hours of game time asked for; the signal comes after three real
        // seconds, and a run still going ten seconds later is killed (137).
        const std::string wrapper =
            std::string("timeout -s KILL 13 timeout --preserve-status -s ") + c.signal + " 3";
        ProgramRun r = tumblepaw::testing::runHeadless("--seconds 36000 " + args, dir, wrapper);
        EXPECT_EQ(r.exitCode, 0) << c.signal << " " << c.args << ": " << r.err;
        std::filesystem::remove_all(dir);
    }
}

} // namespace
