/*
 * Runs a scripted tutorial on top of the level's own frame loop. After each level step, runScript
 * looks at the entry for seq and, once its wait is over, stops the level, shows a dialog or lets
 * play go on. seq_shot holds the script while a dialog is open; the dialog's confirmation clears
 * it and moves seq on, whereas an UNPAUSE step moves seq on itself. tutorialIdle keeps the level
 * clock still from tutorialPause until tutorialUnpause.
 */
#include "classes/tutorial_controller/tutorial_controller.h"

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/accuracy_text.h"
#include "classes/level_controller/game_camera.h"
#include "classes/platform/platform_base.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/gui/base_button.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"

namespace tumblepaw {

namespace {

using SP = LevelController::ScreenPaths;

// What a step of the script does once its wait is over.
enum class Act { PAUSE_AND_SHOW, SHOW, UNPAUSE, NOTHING };

struct Step {
    Act act;
    // The dialog shown (1 to 9), or 0.
    int dialog;
};

// Steps 0 to 12; the waits of steps 0, 4, 7 and 9 are in runScript.
constexpr Step SCRIPT[] = {
    {Act::PAUSE_AND_SHOW, 1}, {Act::SHOW, 2},           {Act::SHOW, 3},    {Act::UNPAUSE, 0},
    {Act::PAUSE_AND_SHOW, 4}, {Act::SHOW, 5},           {Act::UNPAUSE, 0}, {Act::PAUSE_AND_SHOW, 6},
    {Act::UNPAUSE, 0},        {Act::PAUSE_AND_SHOW, 7}, {Act::SHOW, 8},    {Act::SHOW, 9},
    {Act::UNPAUSE, 0},
};
// The table has 13 entries, so the last index is 12, and runScript turns back at seq 13. Adding or
// removing a step means changing LAST_STEP and checking the step numbers in runScript's switch.
static_assert(std::size(SCRIPT) == TutorialController::LAST_STEP);

} // namespace

TutorialController::TutorialController() {
    setName("TutorialController");
}

// For n = 4 the path is GUI/TutorialDialogs/TUT_4. A dialog frees itself after its fade, so the
// result can be null later on and should not be kept.
engine::Node* TutorialController::dialog(int n) const {
    return getNodeOrNull(std::string(DIALOGS) + "/TUT_" + std::to_string(n));
}

engine::AudioStreamPlayer* TutorialController::elevator() const {
    return getNodeOrNull<engine::AudioStreamPlayer>(ELEVATOR);
}

// ---- Set-up ------------------------------------------------------------------

void TutorialController::setUp() {
    scrollSpeed = TUTORIAL_SCROLL_SPEED;
    adoptSceneryWithCat();
    // The director hands in the library's tutorial list.
    const BeatmapParser* parser = findBeatmapParser(this);
    // Static, because pack below is a reference and needs a list that outlives the expression. A
    // list handed in wins over the parser's, and this empty one is the last resort.
    static const std::vector<Beatmap> noPack;
    const std::vector<Beatmap>& pack = beatmapCollection != nullptr ? *beatmapCollection
                                       : parser != nullptr          ? parser->tutorial_beatmaps
                                                                    : noPack;
    grabBeatmap(pack, 0, 0);
    trackName = HEADER_TEXT;
    if (auto* header = getNodeOrNull<engine::Label>(SP::HEADER)) {
        header->setText(trackName);
    }
    scrollspeedChanged = false;
    pushFonts();
    layOutForViewport();
    startTutorialIntro();
}

// Fades the input blocker from opaque to clear while the camera zooms from 0.5 to 1, both over
// INTRO_TIME. A missing blocker or camera drops just its own part; without the tween the blocker
// is not shown here at all, as nothing would fade it.
void TutorialController::startTutorialIntro() {
    auto* tween = getNodeOrNull<engine::Tween>(SP::START_TWEEN);
    if (tween == nullptr) {
        return;
    }
    auto* blocker = getNodeOrNull<engine::Control>(SP::INPUT_BLOCKER);
    if (blocker != nullptr) {
        tween->interpolateProperty(blocker, "modulate:a", 1.0, 0.0, INTRO_TIME, engine::Trans::QUART,
                                   engine::Ease::OUT_IN);
    }
    if (GameCamera* cam = camera()) {
        tween->interpolateProperty(cam, "zoom", engine::Vector2{0.5f, 0.5f}, engine::Vector2{1, 1},
                                   INTRO_TIME, engine::Trans::EXPO, engine::Ease::IN_OUT);
    }
    tween->start();
    if (blocker != nullptr) {
        blocker->show();
    }
}

// ---- Script --------------------------------------------------------------------

void TutorialController::process(double delta) {
    // The level steps first, so the script judges the platforms after this frame's step. At most
    // one script step acts per frame.
    LevelController::process(delta);
    if (!seq_shot) {
        runScript();
    }
}

// With no platform spawned the answer is false, so a step waiting on it simply tries again next
// frame.
bool TutorialController::firstPlatformAtLeast(double y) const {
    const PlatformBase* first = spawnedNotes.empty() ? nullptr : spawnedNotes.front().get();
    return first != nullptr && first->position.y >= y;
}

bool TutorialController::lastPlatformAtLeast(double y) const {
    const PlatformBase* last = spawnedNotes.empty() ? nullptr : spawnedNotes.back().get();
    return last != nullptr && last->position.y >= y;
}

// Traced from the start: step 0 waits until the first platform reaches y 200, then pauses and
// shows TUT_1. Confirming it makes seq 1, and TUT_2 and TUT_3 follow without a wait. Step 3
// unpauses, and step 4 then waits for three expired platforms and a last one at y 200 or more.
void TutorialController::runScript() {
    if (seq < 0 || seq >= LAST_STEP) {
        return;
    }
    // Steps without a case below have no wait and act in the first frame they are reached.
    bool due = true;
    switch (seq) {
    case 0:
        due = firstPlatformAtLeast(200);
        break;
    case 4:
        due = expiredNotes >= 3 && lastPlatformAtLeast(200);
        break;
    case 7:
        due = expiredNotes >= 6 && lastPlatformAtLeast(300);
        break;
    case 9:
        due = expiredNotes >= 7 && lastPlatformAtLeast(0);
        break;
    default:
        break;
    }
    if (!due) {
        return;
    }
    const Step& step = SCRIPT[seq];
    switch (step.act) {
    case Act::PAUSE_AND_SHOW:
        // Set before the dialog opens, so the same step does not act again in the next frame.
        seq_shot = true;
        tutorialPause();
        showDialog(step.dialog);
        break;
    case Act::SHOW:
        seq_shot = true;
        showDialog(step.dialog);
        break;
    case Act::UNPAUSE:
        tutorialUnpause();
        // No dialog confirms this step, so it moves on by itself; seq_shot stays false and the
        // next step's wait is tested from the next frame.
        ++seq;
        break;
    case Act::NOTHING:
        break;
    }
}

void TutorialController::showDialog(int n) {
    if (auto* shown = dynamic_cast<engine::Node2D*>(dialog(n))) {
        shown->show();
    }
}

// A dialog emits its confirmation once at most, so a second press during its fade cannot skip a
// step.
void TutorialController::_DialogConfirmed() {
    ++seq;
    seq_shot = false;
}

// ---- Stops -----------------------------------------------------------------------

void TutorialController::tutorialPause() {
    tutorialIdle = true;
    // The level's own pause: paused, the track's stream paused, and the
    // steps handed back to the wall clock while the track waits.
    pause();
    if (engine::AudioStreamPlayer* music = elevator()) {
        // The first stop starts the music. tutorialUnpause only pauses its stream, so later stops
        // lift that pause and the music goes on from where it was.
        if (!music->isPlaying()) {
            music->play();
        }
        if (music->isStreamPaused()) {
            music->setStreamPaused(false);
        }
    }
    setBackgroundBrightness(DIM_BRIGHTNESS);
    // The pause button would resume the track under the dialog while the
    // clock stands still; the stop has its own way out.
    if (auto* button = getNodeOrNull<engine::BaseButton>(Paths::BTN_PAUSE)) {
        button->setDisabled(true);
    }
}

void TutorialController::tutorialUnpause() {
    tutorialIdle = false;
    // Un-paused, the track resumed, its steps following it again.
    unpause();
    if (engine::AudioStreamPlayer* music = elevator()) {
        music->setStreamPaused(true);
    }
    setBackgroundBrightness(1);
    if (auto* button = getNodeOrNull<engine::BaseButton>(Paths::BTN_PAUSE)) {
        button->setDisabled(false);
    }
}

// Alpha is left alone, so a fade of the background is not disturbed; 1 gives back the full
// colours.
void TutorialController::setBackgroundBrightness(float value) {
    if (auto* bg = dynamic_cast<engine::Node2D*>(background())) {
        bg->modulate.r = value;
        bg->modulate.g = value;
        bg->modulate.b = value;
    }
}

// ---- End and pause menu -------------------------------------------------------------

void TutorialController::drawWinScreen() {
    const int rating = calculateRating();
    engine::logLine(engine::formatLine("%s: level ended with win, %s accuracy and %s star rating",
                                       {name(), accuracyNumber(accuracy()) + "%", std::to_string(rating)}));
    paused = true;
    ++winScreenDraws;
    // The flag is stored before saveNow below, so that this save can already carry it.
    if (auto* saves = getNodeOrNull<pux::PUXVCSaves>(std::string("/root/") + pux::PUXVCSaves::NODE_NAME)) {
        saves->setKeyValue("passed_tutorial", true);
    }
    if (ResourceLoader* loader = findDirector(this)) {
        loader->saveNow();
    }
    showWinScreen(rating);
}

void TutorialController::_PauseMenu_BtnRestart() {
    if (ResourceLoader* loader = findDirector(this)) {
        loader->createTutorial();
    }
}

void TutorialController::_PauseMenu_BtnMenu() {
    returnToMainMenu();
    // queueFree defers the deletion, so the controller still exists while this call returns.
    queueFree();
}

} // namespace tumblepaw
