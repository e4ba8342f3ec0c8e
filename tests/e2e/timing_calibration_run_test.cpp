// The real binary, headless, driven by input scripts as a player with a
// lagging headset would play it: on the first start the consent, Settings,
// Timing and Calibrate, then sixteen presses 120 ms after the clicks; the
// offset it saves is read back through --dump-save. The next start plays a
// level with every press 120 ms after its note is heard, and every note
// grades "perfect".

#include "e2e/support/game_session.h"
#include "e2e/support/program_run.h"
#include "engine/scene/audio_stream_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tumblepaw {
namespace {

constexpr double LAG = 0.120;

struct Press {
    double at = 0;
    double until = 0;
    int lane = 0;
};

std::string seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", t);
    return text;
}

class TimingCalibrationRun : public testing::GameSession {
protected:
    TimingCalibrationRun() : GameSession("timing_calibration_run") {}

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = userDir.parent_path() / (userDir.filename().string() + "_" + name);
        std::ofstream(path) << text;
        return path;
    }

    testing::ProgramRun run(const std::string& args) const {
        return testing::runProgram("--headless --user-dir '" + userDir.string() + "' " + args,
                                   userDir.parent_path() / (userDir.filename().string() + "_run"));
    }

    // The presses of a player who hears each note of `track` LAG late: the
    // moments the track's playing position reaches each note, taken from
    // the same start of the game in this process (the headless clock is the
    // same from the program's start on), plus LAG. A long note is held to
    // its end; every press is let go before the lane's next one.
    std::vector<Press> lateBy(const GameStart::Play& track) {
        GameStart start;
        start.play = track;
        start.autoplay = true; // plays the track to its end
        launch(start);
        auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
        EXPECT_NE(level, nullptr);
        if (level == nullptr) {
            return {};
        }
        const std::vector<Note> notes = *level->beatmapData;
        const double tick = level->tickLength;
        std::vector<Press> presses;
        double before = 0, heardBefore = 0;
        for (int i = 0; i < 60 * 300 && presses.size() < notes.size(); ++i) {
            frame();
            const double now = tree->physicsStepEnd();
            const engine::AudioStreamPlayer* player = level->trackPlayer();
            const double heard = player != nullptr ? player->getPlaybackPosition() : 0;
            while (presses.size() < notes.size() && heard > 0 &&
                   heard >= notes[presses.size()].position * tick) {
                const Note& note = notes[presses.size()];
                const double due = note.position * tick;
                const double f = heard > heardBefore ? (due - heardBefore) / (heard - heardBefore) : 1;
                const double at = before + std::clamp(f, 0.0, 1.0) * (now - before) + LAG;
                const double hold = note.length == 16 ? 0.06 : tick * (16 / note.length) + 0.1;
                presses.push_back({at, at + hold, note.noteline});
            }
            before = now;
            heardBefore = heard;
        }
        EXPECT_EQ(presses.size(), notes.size());
        // Let go before the lane's next press.
        std::map<int, size_t> lastOfLane;
        for (size_t i = 0; i < presses.size(); ++i) {
            auto it = lastOfLane.find(presses[i].lane);
            if (it != lastOfLane.end()) {
                Press& previous = presses[it->second];
                previous.until = std::min(previous.until, presses[i].at - 0.01);
            }
            lastOfLane[presses[i].lane] = i;
        }
        tree.reset();
        return presses;
    }
};

TEST_F(TimingCalibrationRun, ALaggingPlayerCalibratesAndThenPlaysPerfectly) {
    if (!std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) / "beats/vanilla/001/1.mp3")) {
        GTEST_SKIP() << "no packaged content";
    }
    std::filesystem::create_directories(userDir);
    // The consent's two answers, Settings, Timing, Calibrate (at the places
    // the 1080x1920 screen shows them); the clicks then come every 0.6 s
    // from the tap on Calibrate.
    const double calibrateAt = 11.6;
    std::string taps = "5.6 tap 918 1406\n6.0 tap 540 1575\n7.6 tap 540 1406\n9.6 tap 540 1301\n" +
                       seconds(calibrateAt) + " tap 540 1157\n";
    for (int click = 1; click <= 16; ++click) {
        const double at = calibrateAt + 0.6 * click + LAG;
        taps += seconds(at) + " press left\n" + seconds(at + 0.06) + " release left\n";
    }
    const testing::ProgramRun calibration =
        run("--seconds 23 --input '" + write("calibrate.txt", taps).string() + "'");
    ASSERT_EQ(calibration.exitCode, 0) << calibration.err;
    const testing::ProgramRun dump = run("--dump-save");
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const nlohmann::json stored = nlohmann::json::parse(dump.outText(), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << dump.outText();
    ASSERT_TRUE(stored.contains("timing_offset")) << dump.outText();
    EXPECT_NEAR(stored["timing_offset"].get<double>(), 120, 5);

    const GameStart::Play track{"vanilla", 0, 0};
    const std::vector<Press> presses = lateBy(track);
    ASSERT_FALSE(presses.empty());
    std::string script;
    for (const Press& p : presses) {
        const char* lane = p.lane == 0 ? "left" : "right";
        script += seconds(p.at) + " press " + lane + "\n" + seconds(p.until) + " release " + lane + "\n";
    }
    const testing::ProgramRun play =
        run("--play vanilla:0:0 --seconds 300 --input '" + write("play.txt", script).string() + "'");
    ASSERT_EQ(play.exitCode, 0) << play.err;
    EXPECT_TRUE(play.printed("LevelController: level ended with win, 100% accuracy and 3 star rating"))
        << play.outText();
}

} // namespace
} // namespace tumblepaw
