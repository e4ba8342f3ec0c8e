// The real binary on a first launch: the consent screen is asked for, a
// scripted finger sets the age and confirms, and the program is stopped half
// a second later, in the middle of the fades. The next start finds the
// answers in the save file and does not ask again.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using tumblepaw::testing::ProgramRun;

// The program as a player with an English system would start it.
ProgramRun runProgram(const std::string& args, const fs::path& dir) {
    return tumblepaw::testing::runHeadless(args, dir, "LC_ALL=en_US.UTF-8");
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
    const ProgramRun first = runProgram("--input '" + (dir / "taps.txt").string() + "' --seconds 6.5", dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(first.printed(ASKING));
    EXPECT_FALSE(first.printed("ResourceLoader: data consent found, confirmed age is 100"));

    const ProgramRun second = runProgram("--seconds 5.5", dir);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_FALSE(second.printed(ASKING));
    EXPECT_TRUE(second.printed("ResourceLoader: data consent found, confirmed age is 100"));

    const nlohmann::json saved = tumblepaw::testing::dumpSave(dir);
    fs::remove_all(dir);
    ASSERT_TRUE(saved.is_object()) << saved.dump();
    EXPECT_EQ(saved["age_consent_asked"], true);
    EXPECT_EQ(saved["data_consent"], true);
    EXPECT_EQ(saved["user_age"], 100);
}

} // namespace
