// The level's intro, pause menu and end screens. A first version with the
// bare behaviour the play needs (pause and resume, the level standing still
// once it has ended); the screens' code replaces it with the full screens.

#include "classes/level_controller/level_controller.h"
#include "engine/scene/audio_stream_player.h"

namespace tumblepaw {

void LevelController::_StartTween_AllCompleted() {
    playing = true;
}

void LevelController::_GUI_BtnPause() {
    if (paused) {
        unpause();
    } else {
        pause();
    }
}

void LevelController::_PauseMenu_BtnContinue() {
    _GUI_BtnPause();
}

void LevelController::_PauseMenu_BtnRestart() {}

void LevelController::_PauseMenu_BtnMenu() {}

void LevelController::_PauseMenu_BGMSlider(double value) {
    (void)value;
}

void LevelController::_PauseMenu_SFXSlider(double value) {
    (void)value;
}

void LevelController::_PauseMenu_ScrollSpeedSlider(double value) {
    (void)value;
    scrollspeedChanged = true;
}

void LevelController::_WinTimer_Timeout() {
    drawWinScreen();
}

void LevelController::drawWinScreen() {
    paused = true;
}

void LevelController::drawLoseScreen() {
    if (engine::AudioStreamPlayer* player = trackPlayer()) {
        player->setStreamPaused(true);
    }
    paused = true;
}

void LevelController::_HPTween_Completed(engine::Node* object, const std::string& key) {
    (void)object;
    (void)key;
}

} // namespace tumblepaw
