// The real binary on a first launch: the consent screen is asked for, a
// scripted finger sets the age and confirms, and the program is stopped half
// a second later, in the middle of the fades. The next start finds the
// answers in the save file and does not ask again.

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

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> out;
    std::string err;

    bool printed(const std::string& line) const {
        return std::find(out.begin(), out.end(), line) != out.end();
    }
};

// The arguments are fixed strings of this test, quoted for the shell.
RunResult runProgram(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir / "user");
    const std::string command = std::string("LC_ALL=en_US.UTF-8 '") + TUMBLEPAW_BINARY +
                                "' --headless --user-dir '" + (dir / "user").string() + "' " + args + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out");
    for (std::string line; std::getline(out, line);) {
        r.out.push_back(line);
    }
    std::ifstream err(dir / "err");
    std::stringstream s;
    s << err.rdbuf();
    r.err = s.str();
    return r;
}

const char* const ASKING = "ResourceLoader: asking for data consent and age confirmation";

TEST(ConsentFirstLaunch, AnswersSavedBeforeTheFadesAreFoundByTheNextStart) {
    const fs::path dir = fs::temp_directory_path() / ("tumblepaw_consent_e2e_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The boot comes after the 5 s splash. The card is centred on the
    // 1080 x 1920 viewport: the right end of the age slider (the oldest age)
    // at y 1406, the confirm button's middle at y 1575.
    {
        std::ofstream script(dir / "taps.txt");
        script << "5.6 tap 918 1406\n"
                  "6.0 tap 540 1575\n";
    }
    const RunResult first = runProgram("--input '" + (dir / "taps.txt").string() + "' --seconds 6.5", dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(first.printed(ASKING));
    EXPECT_FALSE(first.printed("ResourceLoader: data consent found, confirmed age is 100"));

    const RunResult second = runProgram("--seconds 5.5", dir);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_FALSE(second.printed(ASKING));
    EXPECT_TRUE(second.printed("ResourceLoader: data consent found, confirmed age is 100"));

    const RunResult save = runProgram("--dump-save", dir);
    fs::remove_all(dir);
    ASSERT_EQ(save.exitCode, 0) << save.err;
    std::string text;
    for (const std::string& line : save.out) {
        text += line;
    }
    const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << text;
    EXPECT_EQ(saved["age_consent_asked"], true);
    EXPECT_EQ(saved["data_consent"], true);
    EXPECT_EQ(saved["user_age"], 100);
}

} // namespace
