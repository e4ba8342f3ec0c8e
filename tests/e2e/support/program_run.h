#pragma once
// The real tumblepaw binary run as a player's shell would run it, for the
// end-to-end tests: its exit code, the lines of its standard output (the
// game's log) and its standard error, kept through files in a scratch
// folder of the test.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tumblepaw::testing {

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> out;
    std::string err;

    bool printed(const std::string& line) const {
        return std::find(out.begin(), out.end(), line) != out.end();
    }
    // How many lines of the output begin with `prefix`.
    int countStartingWith(const std::string& prefix) const {
        return static_cast<int>(std::count_if(out.begin(), out.end(), [&prefix](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        }));
    }
    std::string outText() const {
        std::string text;
        for (const std::string& line : out) {
            text += line + "\n";
        }
        return text;
    }
};

// The binary with `args`, its output and errors written into `dir` (made if
// missing). The arguments and `environment` (assignments, or a command that
// wraps the run, put before the command) are fixed strings of the test,
// quoted for the shell.
inline ProgramRun runProgram(const std::string& args, const std::filesystem::path& dir,
                             const std::string& environment = {}) {
    std::filesystem::create_directories(dir);
    const std::string command = environment + (environment.empty() ? "'" : " '") + TUMBLEPAW_BINARY + "' " +
                                args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() +
                                "'";
    const int status = std::system(command.c_str());
    ProgramRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out");
    for (std::string line; std::getline(out, line);) {
        r.out.push_back(line);
    }
    r.err = readAll(dir / "err");
    return r;
}

// The binary headless, its save folder `dir`/user.
inline ProgramRun runHeadless(const std::string& args, const std::filesystem::path& dir,
                              const std::string& environment = {}) {
    std::filesystem::create_directories(dir / "user");
    return runProgram("--headless --user-dir '" + (dir / "user").string() + "' " + args, dir, environment);
}

// The save in `dir`/user as the binary's --dump-save prints it (not an
// object if it cannot be read).
inline nlohmann::json dumpSave(const std::filesystem::path& dir) {
    const ProgramRun r = runHeadless("--dump-save", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string text;
    for (const std::string& line : r.out) {
        text += line;
    }
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace tumblepaw::testing
