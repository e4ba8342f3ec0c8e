// Runs the real tumblepaw binary with good and bad command lines.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// --startup-times: one line on standard error once the first screen after
// the splash is shown, naming the steps of the start-up. In a window (SDL's
// offscreen video driver, asked for by name) the clock is real, so the
// screen comes no earlier than the splash's 5 s; headless, the fades take
// no real time and the line says so. A run that ends inside the splash
// still says what it recorded.
TEST(ProgramOptions, StartupTimesNameTheStepsUpToTheFirstScreenAfterTheSplash) {
    struct Case {
        const char* environment;
        const char* args;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"",
         "--headless --seconds 5.6",
         {"game set-up ", "tracks and beatmaps ", "hand-over frame ",
          "first screen after the splash on screen at ",
          "(virtual clock: the splash's fades took no real time)"}},
        {"SDL_VIDEODRIVER=offscreen",
         "--seconds 5.6",
         {"window and OpenGL context ", "renderer set-up ", "sound device ", "first frame on screen at ",
          "first screen after the splash on screen at ", " ms beyond the splash's 5.0 s"}},
        {"",
         "--headless --seconds 1",
         {"game set-up ", "; the run ended before the first screen after the splash"}},
    };
    auto userDir = std::filesystem::temp_directory_path() / ("tumblepaw_user_" + std::to_string(::getpid()));
    const auto scratch =
        std::filesystem::temp_directory_path() / ("tumblepaw_e2e_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        ProgramRun r = tumblepaw::testing::runProgram(std::string(c.args) + " --startup-times --user-dir '" +
                                                          userDir.string() + "'",
                                                      scratch, c.environment);
        EXPECT_EQ(r.exitCode, 0) << c.args << r.err;
        const std::string prefix = "tumblepaw: start-up: ";
        const auto at = r.err.find(prefix);
        ASSERT_NE(at, std::string::npos) << c.args << r.err;
        EXPECT_EQ(r.err.find(prefix, at + 1), std::string::npos) << "printed twice: " << r.err;
        const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
        for (const char* part : c.expected) {
            EXPECT_NE(line.find(part), std::string::npos) << c.args << ": no \"" << part << "\" in " << line;
        }
        if (const auto beyond = line.find("; ", line.rfind(" on screen at "));
            std::string(c.environment) != "") {
            double ms = -1;
            ASSERT_EQ(std::sscanf(line.c_str() + beyond, "; %lf ms beyond", &ms), 1) << line;
            EXPECT_GE(ms, 0.0) << line;
        }
    }
    ProgramRun quiet = runProgram("--headless --seconds 5.6 --user-dir '" + userDir.string() + "'");
    EXPECT_EQ(quiet.err.find("start-up"), std::string::npos) << quiet.err;
    std::filesystem::remove_all(userDir);
    std::filesystem::remove_all(scratch);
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
        "--window 390",
        "--window 0x844",
        "--window 390x",
        "--window 390x844x2",
        "--window 99999x844",
        "--safe-area 0,90,0",
        "--safe-area 0,-1,0,0",
        "--safe-area 0,90,0,60,",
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
        "--seconds 0.5 --window 390x844 --safe-area 0,90,0,60.5",
    };
    for (const char* args : cases) {
        ProgramRun r = runProgram(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 0) << args << ": " << r.err;
    }
}

struct ShapeCase {
    const char* window;
    unsigned width; // of the picture: the viewport's, 1920 tall
};

class WindowShape : public ::testing::TestWithParam<ShapeCase> {};

// With --headless the window's shape is the screen's: the viewport, and so
// every picture, is 1920 tall and as wide as that shape makes it.
TEST_P(WindowShape, SetsTheHeadlessViewportAndItsPictures) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tumblepaw_shape_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam().width));
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "shot.png";
    ProgramRun r =
        tumblepaw::testing::runHeadless(std::string("--seconds 0.2 --window ") + GetParam().window +
                                            " --screenshot '" + shot.string() + "@0.1'",
                                        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream png(shot, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(png) << "no picture at " << shot;
    auto be32 = [&](int at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 |
               unsigned(header[at + 3]);
    };
    EXPECT_EQ(be32(16), GetParam().width);
    EXPECT_EQ(be32(20), 1920u);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowShape,
                         ::testing::Values(ShapeCase{"390x844", 887},   // a 19.5:9 phone
                                           ShapeCase{"864x1920", 864},  // 20:9
                                           ShapeCase{"540x960", 1080},  // the default window
                                           ShapeCase{"1536x2048", 1440} // a 3:4 tablet
                                           ));

} // namespace
