#pragma once
// TutorialController: the tutorial, a level of its own kind (scene
// "classes/tutorial_controller/TutorialController"). It plays the one
// tutorial beatmap at difficulty 0 in the vanilla look at scroll speed 0.4,
// has no track events and cannot be lost, and stops four times on its
// script to show explanation dialogs over dimmed scenery and waiting music.
// A won tutorial stores "passed_tutorial"; no record is kept.
//
// Everything not told here is the level's (LevelController).

#include "classes/level_controller/level_controller.h"

namespace engine {
class AudioStreamPlayer;
}

namespace tumblepaw {

class TutorialController : public LevelController {
public:
    // Paths of the tutorial's own widgets, from the controller.
    static constexpr const char* ELEVATOR = "Elevator";
    static constexpr const char* DIALOGS = "GUI/TutorialDialogs";
    static constexpr const char* HEADER_TEXT = "Tutorial";
    static constexpr double TUTORIAL_SCROLL_SPEED = 0.4;
    // The background's brightness during a stop.
    static constexpr float DIM_BRIGHTNESS = 0.8f;
    // The step after which nothing more acts.
    static constexpr int LAST_STEP = 13;

    TutorialController();

    // A stop of the script is on: the clock and the spawning stand still.
    bool tutorialIdle = false;
    // The step of the script.
    int seq = 0;
    // The step has acted and waits for a dialog to be confirmed.
    bool seq_shot = false;

    void tutorialPause();
    void tutorialUnpause();
    // A dialog's ok_pressed: the next step acts in the next frame.
    void _DialogConfirmed();

    // The dialog TUT_n (1 to 9) while it exists.
    engine::Node* dialog(int n) const;
    engine::AudioStreamPlayer* elevator() const;

    void setUp() override;
    void drawWinScreen() override;
    void _PauseMenu_BtnRestart() override;
    void _PauseMenu_BtnMenu() override;
    void process(double delta) override;

protected:
    bool clockMayRun() const override { return !tutorialIdle; }
    bool missesCostLives() const override { return false; }

private:
    // The step `seq` of the script, when its wait is over.
    void runScript();
    void showDialog(int n);
    // Whether the y of the first (or last) spawned platform is at least `y`.
    bool firstPlatformAtLeast(double y) const;
    bool lastPlatformAtLeast(double y) const;
    void setBackgroundBrightness(float value);
    void startTutorialIntro();
};

} // namespace tumblepaw
