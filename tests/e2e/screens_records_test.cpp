// The real binary plays a whole track through its intro to the win screen
// and keeps the records; a worse win leaves them; a lost level keeps
// nothing. Also the input script's own errors.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using tumblepaw::testing::dumpSave;
using tumblepaw::testing::ProgramRun;
using tumblepaw::testing::runHeadless;

// The save's records that hold anything but 0.
nlohmann::json records(const nlohmann::json& save) {
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : save.items()) {
        const bool record =
            key.find("_rating_") != std::string::npos || key.find("_accuracy_") != std::string::npos;
        if (record && value.is_number() && value.get<double>() != 0) {
            kept[key] = value;
        }
    }
    return kept;
}

class ScreensRecords : public ::testing::Test {
protected:
    ScreensRecords()
        : dir(fs::temp_directory_path() / ("tumblepaw_screens_e2e_" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ScreensRecords() override { fs::remove_all(dir); }

    static bool haveContent() { return fs::exists(fs::path(TUMBLEPAW_DATA_DIR) / "beats/vanilla/001/1.mp3"); }

    fs::path script(const std::string& name, const std::string& text) const {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }

    fs::path dir;
};

TEST_F(ScreensRecords, AWinKeepsItsRecordsAndOnlyABetterOneRaisesThem) {
    if (!haveContent()) {
        GTEST_SKIP() << "no packaged content";
    }
    const std::string level = "--play vanilla:3:2 --seconds 200 ";
    ProgramRun first = runHeadless(level + "--autoplay", dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(
        first.countStartingWith("LevelController: level ended with win, 100% accuracy and 3 star rating"), 1);
    const nlohmann::json firstSave = dumpSave(dir);
    const nlohmann::json kept = records(firstSave);
    // Exactly this track's two records at hard.
    ASSERT_EQ(kept.size(), 2u) << kept.dump();
    std::string trackId;
    for (const auto& [key, value] : kept.items()) {
        if (key.size() > 10 && key.compare(key.size() - 10, 10, "_rating_hd") == 0) {
            trackId = key.substr(0, key.size() - 10);
        }
    }
    ASSERT_FALSE(trackId.empty()) << kept.dump();
    EXPECT_EQ(kept[trackId + "_rating_hd"], 3);
    EXPECT_EQ(kept[trackId + "_accuracy_hd"].get<double>(), 1.0);
    const auto firstWrite = fs::last_write_time(dir / "user" / "tumblepaw_data.save");

    // A sloppy play: both lanes tapped thirty times a second, so every
    // platform is hit as soon as it can be, graded "ok", and long ones let go at once.
    std::string taps;
    char line[64];
    for (int k = 0; k * 2 < 200 * 60; ++k) {
        const double at = k * 2 / 60.0;
        std::snprintf(line, sizeof line, "%.6f press left\n%.6f press right\n", at, at);
        taps += line;
        std::snprintf(line, sizeof line, "%.6f release left\n%.6f release right\n", at + 1 / 60.0,
                      at + 1 / 60.0);
        taps += line;
    }
    ProgramRun second = runHeadless(level + "--input '" + script("sloppy.txt", taps).string() + "'", dir);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(second.countStartingWith("LevelController: level ended with win, "), 1)
        << ::testing::PrintToString(second.out);
    EXPECT_EQ(second.countStartingWith("LevelController: level ended with win, 100% accuracy"), 0);
    const nlohmann::json secondSave = dumpSave(dir);
    EXPECT_EQ(records(secondSave), kept);
    EXPECT_GT(fs::last_write_time(dir / "user" / "tumblepaw_data.save"), firstWrite);
    // The stamp counts whole seconds, and both runs may fall in the same one.
    EXPECT_GE(secondSave["vcs_timestamp"].get<double>(), firstSave["vcs_timestamp"].get<double>());
}

TEST_F(ScreensRecords, ALostLevelKeepsNoRecord) {
    if (!haveContent()) {
        GTEST_SKIP() << "no packaged content";
    }
    // One press during the splash, then nothing: every platform falls past.
    ProgramRun r = runHeadless(
        "--play hell:0:1 --seconds 60 --input '" +
            script("nothing.txt", "# a press before the level exists\n1 press left\n1.5 release left\n")
                .string() +
            "'",
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.countStartingWith("LevelController: level ended with win"), 0)
        << ::testing::PrintToString(r.out);
    EXPECT_EQ(r.countStartingWith("LevelController: beatmap ended"), 0);
    EXPECT_EQ(records(dumpSave(dir)), nlohmann::json::object());
}

TEST_F(ScreensRecords, AnUnreadableInputScriptStopsTheProgramWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {{"1 press left\n2 jump left\n", "line 2 of the input script"},
                          {"1 press middle\n", "line 1 of the input script"},
                          {"-1 press left\n", "line 1 of the input script"},
                          {"1 tap 10\n", "line 1 of the input script"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramRun r = runHeadless("--seconds 1 --input '" + script("bad.txt", c.text).string() + "'", dir);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    ProgramRun missing = runHeadless("--seconds 1 --input '" + (dir / "absent.txt").string() + "'", dir);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

} // namespace
