// The player's road to a timing offset in the real game on the packaged
// content: Settings, Timing, Calibrate, sixteen taps on a lane's key 120 ms
// behind the clicks; the offset found is saved, and the next start of the
// game hands it to the level it plays.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/resource_loader.h"
#include "classes/global/setting_table.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "e2e/support/game_session.h"
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <string>

namespace tumblepaw {
namespace {

class TimingCalibrationPlay : public testing::GameSession {
protected:
    TimingCalibrationPlay() : GameSession("timing_calibration_play") {}

    void runUntil(double when) {
        while (tree->physicsStepEnd() < when) {
            frame();
        }
    }
};

TEST_F(TimingCalibrationPlay, ALaggingPlayersOffsetIsFoundSavedAndTakenByTheNextLevel) {
    launchReturning({}, {"age_consent_asked", "passed_tutorial"});
    tapAndSettle(menu->getNode<engine::Control>("Main/BtnSettings"));
    tapAndSettle(menu->getNode<engine::Control>("Settings/Card/BtnTiming"));
    ASSERT_EQ(menu->currentScreen, "timing");
    tap(menu->getNode<engine::Control>("Timing/Card/BtnCalibrate"));
    ASSERT_TRUE(menu->calibration().running());

    constexpr double LAG = 0.120;
    for (int click = 0; click < TimingCalibration::TAPS; ++click) {
        const double when = menu->calibration().clickTime(click) + LAG;
        runUntil(when - 2 * FRAME);
        engine::InputEvent down = engine::InputEvent::keyDown("F");
        down.time = when;
        tree->pushInputEvent(down);
        engine::InputEvent up = engine::InputEvent::keyUp("F");
        up.time = when + 0.06;
        tree->pushInputEvent(up);
        runUntil(when + 0.1);
    }
    ASSERT_FALSE(menu->calibration().running());
    const double found = SettingTable::number(*store(), SettingTable::get(SettingTable::TIMING_OFFSET));
    EXPECT_NEAR(found, 120, 5);

    GameStart start;
    start.play = GameStart::Play{"vanilla", 0, 0};
    launch(start);
    auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
    ASSERT_NE(level, nullptr);
    EXPECT_DOUBLE_EQ(level->timingOffset, found / 1000);
}

} // namespace
} // namespace tumblepaw
