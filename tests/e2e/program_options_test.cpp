// Runs the real tumblepaw binary with good and bad command lines.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using tumblepaw::testing::ProgramRun;

// The arguments are fixed strings of this test, quoted for the shell.
ProgramRun runProgram(const std::string& args) {
    const auto dir = std::filesystem::temp_directory_path() / ("tumblepaw_e2e_" + std::to_string(::getpid()));
    ProgramRun r = tumblepaw::testing::runProgram(args, dir);
    std::filesystem::remove_all(dir);
    return r;
}

TEST(ProgramOptions, HelpPrintsUsageAndSucceeds) {
    ProgramRun r = runProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.outText().find("--play PACK:TRACK:DIFF"), std::string::npos);
    EXPECT_NE(r.outText().find("--headless"), std::string::npos);
}

TEST(ProgramOptions, HeadlessRunEndsAfterTheAskedGameTime) {
    auto userDir = std::filesystem::temp_directory_path() / ("tumblepaw_user_" + std::to_string(::getpid()));
    ProgramRun r = runProgram("--headless --seconds 2 --user-dir '" + userDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::filesystem::remove_all(userDir);
}

TEST(ProgramOptions, FrameTimesCountEveryFrameOfTheRun) {
    auto userDir = std::filesystem::temp_directory_path() / ("tumblepaw_user_" + std::to_string(::getpid()));
    ProgramRun r =
        runProgram("--headless --seconds 2 --fps 30 --frame-times --user-dir '" + userDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("tumblepaw: 60 frames; between frames median "), std::string::npos) << r.err;
    // Every frame is drawn offscreen for the report: the splash writes each
    // pixel once for the clear and then its pictures (no colour pass: nobody
    // reads these frames).
    double calls = 0, overdraw = 0;
    const auto at = r.err.find("; draw calls median ");
    ASSERT_NE(at, std::string::npos) << r.err;
    ASSERT_EQ(std::sscanf(r.err.c_str() + at, "; draw calls median %lf, most %*f; overdraw median %lf",
                          &calls, &overdraw),
              2)
        << r.err;
    EXPECT_GE(calls, 1) << r.err;
    EXPECT_GT(overdraw, 1.0) << r.err;
    EXPECT_LT(overdraw, 20.0) << r.err;
    std::filesystem::remove_all(userDir);
}

TEST(ProgramOptions, BadOptionsSayWhyOnStderrAndExitWithTwo) {
    const char* cases[] = {
        "--bogus",
        "--seconds",
        "--seconds -1",
        "--seconds soon",
        "--fps 0",
        "--play vanilla",
        "--play vanilla:one:0",
        "--play vanilla:0:3",
        "--play :0:0",
        "--screenshot shot.png",
        "--screenshot shot.png@later",
        "--headless=yes",
        "--play vanilla:0:0 --tutorial",
    };
    for (const char* args : cases) {
        ProgramRun r = runProgram(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args << ": standard output is the game's log only";
        EXPECT_EQ(r.err.rfind("tumblepaw: ", 0), 0u) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": one line";
    }
}

TEST(ProgramOptions, GoodOptionsAreAccepted) {
    const char* cases[] = {
        "--seconds 0.5 --fps 144",
        "--seconds=0.5 --play hell:7:hd --autoplay",
        "--seconds 0.5 --tutorial --input script.txt --demo-controls",
    };
    for (const char* args : cases) {
        ProgramRun r = runProgram(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 0) << args << ": " << r.err;
    }
}

} // namespace
