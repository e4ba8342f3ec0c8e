// The player's timing feedback: presses through the level's input path, each
// at a known offset from its platform's crossing, give the win screen's mean
// and spread and the "early"/"late" by the good and ok marks; the switches
// off hide both and change no grade.

#include "level_test_fixture.h"

#include "classes/global/setting_table.h"
#include "engine/gui/label.h"

#include <cmath>

namespace tumblepaw::testing {
namespace {

// What the marks said after one press.
struct MarkSeen {
    bool okShown = false;
    bool goodShown = false;
    std::string text;
};

class TimingFeedbackTest : public LevelTest {
protected:
    TimingFeedbackTest() {
        engine::servers().translation.loadCatalogues(engine::servers().storage.dataPath("translations"));
        engine::servers().translation.setLocale("en_US");
    }

    // Plays one note a second, each pressed `offsets[i]` seconds from its
    // platform's crossing, with both switches as given; what the marks
    // said after each press.
    std::vector<MarkSeen> play(const std::vector<double>& offsets, bool switchesOn) {
        tree = std::make_unique<engine::SceneTree>();
        auto* store = tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
        for (const char* key : {SettingTable::TIMING_SUMMARY, SettingTable::EARLY_LATE_MARKS}) {
            store->registerEntry(key, true);
        }
        store->loadGameData("");
        for (const char* key : {SettingTable::TIMING_SUMMARY, SettingTable::EARLY_LATE_MARKS}) {
            store->setKeyValue(key, switchesOn);
        }
        std::vector<Note> notes;
        for (size_t i = 0; i < offsets.size(); ++i) {
            notes.push_back({static_cast<int>(8 + 8 * i), 16, 0});
        }
        makeLevel(makeBeatmap(120, notes));
        level->setAudioClockSync(false);
        tree->setMaxStepsPerFrame(std::nullopt);
        const double start = tree->time();
        std::vector<MarkSeen> seen;
        for (size_t i = 0; i < offsets.size(); ++i) {
            const double crossing = notes[i].position * level->tickLength +
                                    (level->hitLineY() - LevelController::SPAWN_Y) / level->noteSpeed;
            const double pressAt = start + crossing + offsets[i];
            while (tree->time() + FRAME < pressAt) {
                tree->iterate(FRAME);
            }
            engine::servers().input.actionPress("player_left", pressAt);
            engine::servers().input.actionRelease("player_left", pressAt + 0.01);
            tree->iterate(FRAME);
            auto* ok = level->getNode<engine::Label>(std::string(LevelController::Paths::HIT_OK) + "/Timing");
            auto* good =
                level->getNode<engine::Label>(std::string(LevelController::Paths::HIT_GOOD) + "/Timing");
            seen.push_back({ok->visible, good->visible,
                            ok->visible     ? ok->getText()
                            : good->visible ? good->getText()
                                            : ""});
        }
        // The last release too, so nothing of this play is left waiting.
        steps(3);
        EXPECT_EQ(level->expiredNotes, static_cast<int>(offsets.size()));
        level->drawWinScreen();
        return seen;
    }

    engine::Label* timingLine() const {
        return level->getNode<engine::Label>(LevelController::ScreenPaths::TIMING_SCORE);
    }

    // Seconds from the crossing to a window's bound for a platform of the level's height.
    double bound(double window) const { return window + platformHeight / 2 / level->noteSpeed; }

    void measureHeight() {
        makeLevel(makeBeatmap(120, {{8, 16, 0}}));
        level->setAudioClockSync(false);
        steps(70);
        platformHeight = level->spawnedNotes.front()->rect.y;
    }
    double platformHeight = 0;
};

TEST_F(TimingFeedbackTest, TheWinScreenShowsTheMeanTimingAndItsSpread) {
    struct Case {
        std::vector<double> offsetsMs;
        const char* shown;
    };
    const Case cases[] = {
        {{10, 14}, "12 ms late, ±2 ms"},
        {{-20, 4}, "8 ms early, ±12 ms"},
        {{3, -3}, "on time, ±3 ms"},
        // Either side of the on-time threshold, 5 ms.
        {{5.4}, "5 ms late, ±0 ms"},
        {{-5.4}, "5 ms early, ±0 ms"},
        {{4.6}, "on time, ±0 ms"},
        {{-4.6, -4.6, -4.6}, "on time, ±0 ms"},
        {{-60, -40, 10, 50}, "10 ms early, ±43 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<double> offsets;
        for (double ms : c.offsetsMs) {
            offsets.push_back(ms / 1000);
        }
        play(offsets, true);
        EXPECT_TRUE(timingLine()->visible);
        EXPECT_EQ(timingLine()->getText(), c.shown);
    }
}

TEST_F(TimingFeedbackTest, GoodAndOkMarksSayEarlyOrLateAndPerfectOnesNothing) {
    measureHeight();
    const double good = bound(Judgement::NOTE_SCORE_PERFECT) + 0.03;
    const double ok = bound(Judgement::NOTE_SCORE_GOOD) + 0.03;
    const std::vector<double> offsets = {-ok, -good, 0, good, ok, 0.06};
    const std::vector<double> grades = {0.5, 0.75, 1, 0.75, 0.5, 1};
    const std::vector<std::pair<const char*, std::string>> marks = {
        {"ok", "early"}, {"good", "early"}, {"", ""}, {"good", "late"}, {"ok", "late"}, {"", ""}};

    const std::vector<MarkSeen> on = play(offsets, true);
    const double scoreOn = level->score;
    double expectedScore = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(offsets[i]);
        expectedScore += grades[i];
        EXPECT_EQ(on[i].okShown, std::string(marks[i].first) == "ok");
        EXPECT_EQ(on[i].goodShown, std::string(marks[i].first) == "good");
        EXPECT_EQ(on[i].text, marks[i].second);
    }
    EXPECT_DOUBLE_EQ(scoreOn, expectedScore);
    // The good and ok presses even out either side: the mean is the late perfect press's sixth.
    EXPECT_EQ(timingLine()->getText().rfind("10 ms late, ±", 0), 0u) << timingLine()->getText();

    // Switched off: no marks' timing, no line, the same grades and score.
    const std::vector<MarkSeen> off = play(offsets, false);
    for (const MarkSeen& s : off) {
        EXPECT_FALSE(s.okShown);
        EXPECT_FALSE(s.goodShown);
    }
    EXPECT_FALSE(timingLine()->visible);
    EXPECT_DOUBLE_EQ(level->score, scoreOn);
}

} // namespace
} // namespace tumblepaw::testing
