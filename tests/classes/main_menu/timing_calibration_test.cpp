// The timing offset: the calibration's arithmetic on its own, then the Timing
// screen driven as a player drives it (lane keys through the input server,
// touches through the tree), and the offset kept across a restart.

#include "main_menu_fixture.h"

#include "classes/global/setting_table.h"
#include "classes/main_menu/timing_calibration.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumblepaw::testing {
namespace {

// The differences of TAPS taps from their clicks, in ms, and what comes out.
struct TapCase {
    const char* what;
    std::vector<double> lagsMs;
    double offsetMs;
    double spreadMs;
};

std::vector<double> repeated(std::vector<double> pattern) {
    std::vector<double> out;
    while (out.size() < TimingCalibration::TAPS) {
        out.push_back(pattern[out.size() % pattern.size()]);
    }
    return out;
}

TEST(TimingCalibrationArithmetic, TheMedianOfTheTapsIsTheOffsetAndTheirDeviationTheSpread) {
    const TapCase cases[] = {
        {"steady late", repeated({120}), 120, 0},
        {"steady early", repeated({-45}), -45, 0},
        {"alternating around a lag", repeated({100, 140}), 120, 20},
        // One wild tap in sixteen moves a median by a step, not by its size.
        {"one outlier",
         [] {
             auto v = repeated({80});
             v[3] = 240;
             return v;
         }(),
         80, 39},
        {"at the far-off bound", repeated({250, -250}), 0, 250},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        TimingCalibration calibration;
        calibration.start(10.0);
        for (size_t i = 0; i < c.lagsMs.size(); ++i) {
            EXPECT_FALSE(calibration.result().has_value());
            EXPECT_TRUE(calibration.tap(calibration.clickTime(static_cast<int>(i) + 2) + c.lagsMs[i] / 1000));
        }
        EXPECT_FALSE(calibration.running());
        ASSERT_TRUE(calibration.result().has_value());
        EXPECT_NEAR(calibration.result()->offsetMs, c.offsetMs, 0.5);
        EXPECT_NEAR(calibration.result()->spreadMs, c.spreadMs, 0.5);
    }
}

TEST(TimingCalibrationArithmetic, TapsFarFromEveryClickAreIgnored) {
    TimingCalibration calibration;
    calibration.start(0.0);
    // Half-way between two clicks, just past the bound, and before the
    // first click by more than the bound.
    for (double when :
         {calibration.clickTime(3) + TimingCalibration::CLICK_INTERVAL / 2, calibration.clickTime(5) + 0.26,
          calibration.clickTime(6) - 0.26, calibration.clickTime(0) - 0.3}) {
        EXPECT_FALSE(calibration.tap(when)) << when;
    }
    EXPECT_EQ(calibration.counted(), 0);
    EXPECT_EQ(calibration.ignored(), 4);
    EXPECT_TRUE(calibration.running());
}

TEST(TimingCalibrationArithmetic, EachClickComesDueOnceAndAStallDoesNotBurst) {
    TimingCalibration calibration;
    calibration.start(1.0);
    EXPECT_EQ(calibration.takeDueClicks(1.0 + TimingCalibration::CLICK_INTERVAL - 0.001), 0);
    EXPECT_EQ(calibration.takeDueClicks(calibration.clickTime(0)), 1);
    EXPECT_EQ(calibration.takeDueClicks(calibration.clickTime(0) + 0.01), 0);
    // Three clicks passed in one long frame: reported together, once.
    EXPECT_EQ(calibration.takeDueClicks(calibration.clickTime(3) + 0.01), 3);
    EXPECT_EQ(calibration.takeDueClicks(calibration.clickTime(3) + 0.02), 0);
    calibration.stop();
    EXPECT_EQ(calibration.takeDueClicks(calibration.clickTime(9)), 0);
}

class TimingScreen : public MenuFixture {
protected:
    void toTiming() {
        tapAndSettle(at("Main/BtnSettings"));
        tapAndSettle(at("Settings/Card/BtnTiming"));
        ASSERT_EQ(menu->currentScreen, "timing");
    }
    double stored() const {
        return SettingTable::number(saves(), SettingTable::get(SettingTable::TIMING_OFFSET));
    }
    // Runs frames until the events' clock has passed `when`.
    void runUntil(double when) {
        while (tree->physicsStepEnd() < when) {
            frame();
        }
    }
    // A press of a lane key stamped at `when`, pushed a frame ahead so the
    // input server takes it in the step that covers its moment.
    void pressAt(const std::string& key, double when) {
        runUntil(when - 1.0 / 30);
        engine::InputEvent down = engine::InputEvent::keyDown(key);
        down.time = when;
        tree->pushInputEvent(down);
        engine::InputEvent up = engine::InputEvent::keyUp(key);
        up.time = when + 0.05;
        tree->pushInputEvent(up);
        runUntil(when + 0.1);
    }
    void restart() {
        tree.reset();
        resetEngine();
        boot();
    }
    std::string status() const { return at<engine::Label>("Timing/Card/Status")->getText(); }
};

TEST_F(TimingScreen, TapsAKnownLagBehindTheClicksSettleOnThatLagAndStoreIt) {
    boot();
    toTiming();
    tap(at("Timing/Card/BtnCalibrate"));
    ASSERT_TRUE(menu->calibration().running());
    EXPECT_NE(status().find("0 of 16"), std::string::npos) << status();
    int click = 0;
    // Slips between the clicks first: they count for nothing.
    pressAt("A", menu->calibration().clickTime(click++) + TimingCalibration::CLICK_INTERVAL / 2);
    pressAt("D", menu->calibration().clickTime(click++) - 0.27);
    EXPECT_EQ(menu->calibration().counted(), 0);
    EXPECT_EQ(menu->calibration().ignored(), 2);
    // Then sixteen taps 120 ms behind their clicks, on either lane's keys and
    // by touch, each a few ms off as a real player's are.
    const double jitterMs[] = {-4, 3, 0, 6, -2, 1, -5, 4};
    for (int i = 0; i < TimingCalibration::TAPS; ++i, ++click) {
        const double when = menu->calibration().clickTime(click) + (120 + jitterMs[i % 8]) / 1000;
        if (i % 4 == 3) {
            runUntil(when - 1.0 / 30);
            engine::InputEvent down = engine::InputEvent::pointerDown({300, 900});
            down.time = when;
            tree->pushInputEvent(down);
            frame();
            tree->pushInputEvent(engine::InputEvent::pointerUp({300, 900}));
            runUntil(when + 0.1);
        } else {
            pressAt(i % 2 == 0 ? "A" : "J", when);
        }
        EXPECT_EQ(menu->calibration().counted(), i + 1) << i;
    }
    EXPECT_FALSE(menu->calibration().running());
    EXPECT_NEAR(stored(), 120, 5);
    EXPECT_NEAR(at<engine::HSlider>("Timing/Card/TimingSlider")->getValue(), stored(), 0.5);
    EXPECT_EQ(at<engine::Label>("Timing/Card/TimingValue")->getText(),
              "+" + std::to_string(int(stored())) + " ms");
    EXPECT_NE(status().find("spread ±"), std::string::npos) << status();
    // The level made next starts its track that much earlier.
    restart();
    EXPECT_NEAR(stored(), 120, 5);
}

TEST_F(TimingScreen, TheSliderStoresWholeMillisecondsAndARestartKeepsThem) {
    boot();
    toTiming();
    EXPECT_EQ(at<engine::Label>("Timing/Card/TimingValue")->getText(), "0 ms");
    EXPECT_EQ(status().rfind("Press Calibrate", 0), 0u) << status();
    struct Move {
        double to;
        double kept;
        const char* shown;
    };
    for (const Move& m :
         {Move{-75.4, -75, "-75 ms"}, Move{300, 300, "+300 ms"}, Move{-400, -300, "-300 ms"}}) {
        at<engine::HSlider>("Timing/Card/TimingSlider")->setValue(m.to);
        EXPECT_DOUBLE_EQ(stored(), m.kept) << m.to;
        EXPECT_EQ(at<engine::Label>("Timing/Card/TimingValue")->getText(), m.shown);
    }
    at<engine::HSlider>("Timing/Card/TimingSlider")->setValue(42);
    restart();
    EXPECT_DOUBLE_EQ(stored(), 42);
    toTiming();
    EXPECT_DOUBLE_EQ(at<engine::HSlider>("Timing/Card/TimingSlider")->getValue(), 42);
    EXPECT_EQ(at<engine::Label>("Timing/Card/TimingValue")->getText(), "+42 ms");
}

TEST_F(TimingScreen, LeavingTheScreenStopsTheClicksAndKeepsTheOffset) {
    boot();
    toTiming();
    at<engine::HSlider>("Timing/Card/TimingSlider")->setValue(30);
    tap(at("Timing/Card/BtnCalibrate"));
    pressAt("A", menu->calibration().clickTime(0) + 0.2);
    ASSERT_EQ(menu->calibration().counted(), 1);
    tapAndSettle(at("Timing/BtnBack"));
    EXPECT_EQ(menu->currentScreen, "settings");
    EXPECT_FALSE(menu->calibration().running());
    EXPECT_DOUBLE_EQ(stored(), 30);
}

} // namespace
} // namespace tumblepaw::testing
