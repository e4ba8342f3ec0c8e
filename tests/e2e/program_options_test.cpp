// Runs the real tumblepaw binary with good and bad command lines.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The arguments are fixed strings of this test, quoted for the shell.
RunResult runProgram(const std::string& args) {
    auto dir = std::filesystem::temp_directory_path() / ("tumblepaw_e2e_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string command = std::string("'") + TUMBLEPAW_BINARY + "' " + args + " >'" + (dir / "out").string() +
                          "' 2>'" + (dir / "err").string() + "'";
    int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

TEST(ProgramOptions, HelpPrintsUsageAndSucceeds) {
    RunResult r = runProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--play PACK:TRACK:DIFF"), std::string::npos);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST(ProgramOptions, HeadlessRunEndsAfterTheAskedGameTime) {
    auto userDir = std::filesystem::temp_directory_path() / ("tumblepaw_user_" + std::to_string(::getpid()));
    RunResult r = runProgram("--headless --seconds 2 --user-dir '" + userDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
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
        RunResult r = runProgram(std::string("--headless ") + args);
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
        RunResult r = runProgram(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 0) << args << ": " << r.err;
    }
}

} // namespace
