// The frame around the play of a level: the end of the intro, the pause
// menu with its sliders and buttons, and the two end screens. The win
// screen raises the track's records and saves; the lose screen keeps
// nothing.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/cat/cat.h"
#include "classes/cat_dummy/cat_dummy.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/setting_table.h"
#include "classes/global/world_table.h"
#include "classes/level_controller/accuracy_text.h"
#include "classes/level_controller/level_clock_sync.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"

#include <cmath>

namespace tumblepaw {

namespace {

using SP = LevelController::ScreenPaths;

// Looked up by its absolute path under the root, so it does not matter where the level itself
// hangs. The result is null when no such node exists, and raiseRecords() then keeps nothing.
pux::PUXVCSaves* saveStore(const engine::Node& level) {
    return level.getNodeOrNull<pux::PUXVCSaves>(std::string("/root/") + pux::PUXVCSaves::NODE_NAME);
}

// A path that finds no such node is passed over, so the screens can be drawn on a level that lacks
// some of these widgets.
void setShown(const engine::Node& level, const char* path, bool shown) {
    if (auto* node = level.getNodeOrNull<engine::Node2D>(path)) {
        node->visible = shown;
    }
}

void play(const engine::Node& level, const char* path) {
    if (auto* sound = level.getNodeOrNull<engine::AudioStreamPlayer>(path)) {
        sound->play();
    }
}

// While the menu is open the pause button lies above the dimming blocker,
// so it can close the menu again.
void raisePauseButton(const engine::Node& level, bool raised) {
    if (auto* button = level.getNodeOrNull<engine::Node2D>(LevelController::Paths::BTN_PAUSE)) {
        button->zIndex = raised ? 1 : 0;
    }
}

// A difficulty outside 0 to 2 gives null, not an empty suffix, so that recordKey() can refuse it
// and no key without a difficulty is ever formed.
const char* difficultySuffix(int difficulty) {
    switch (difficulty) {
    case 0:
        return "_ez";
    case 1:
        return "_md";
    case 2:
        return "_hd";
    default:
        return nullptr;
    }
}

} // namespace

// ---- Intro --------------------------------------------------------------------

void LevelController::_StartTween_AllCompleted() {
    // From now on the blocker is the dimming layer behind the menus.
    if (auto* blocker = getNodeOrNull<engine::Control>(SP::INPUT_BLOCKER)) {
        blocker->hide();
        // Set once here and kept: the pause menu only shows and hides the blocker, and
        // queueEndScreenDrop() reads this alpha back as the value to fade up to.
        blocker->modulate.a = BLOCKER_DIM;
    }
    // The sweep labels serve the intro alone, and once its tweens are done nothing on these
    // screens needs them again.
    for (const char* par : {SP::CONTENT_PAR, SP::LEVEL_PAR, SP::DIFFICULTY_PAR}) {
        if (engine::Node* node = getNodeOrNull(par)) {
            node->queueFree();
        }
    }
    // Nothing would fall and the empty level would count as won.
    if (noteCount() == 0) {
        leaveUnplayableTrack();
        return;
    }
    // Reached only with at least one note to play; the unplayable case has already returned above.
    playing = true;
}

void LevelController::leaveUnplayableTrack() {
    // The menu is put on the track's details first, so that coming back
    // fills them for the difficulty that could not be played.
    if (MainMenu* menu = findMainMenu(this)) {
        // The level counts its beatmaps from 0 (recordKey() uses the number as an index), the menu
        // from 1, so beatmap 0 is opened as 1.
        menu->openLevelDetails(contentName, beatmapNumber + 1, beatmapDifficulty);
    }
    returnToMainMenu();
    resetColorGrade();
    queueFree();
}

// ---- Pause menu -----------------------------------------------------------------

void LevelController::_GUI_BtnPause() {
    // One button both opens and closes the menu, with `paused` telling which. The end screens set
    // `paused` too, but they hide this button, so a press there cannot be taken for closing the
    // menu.
    if (!paused) {
        setShown(*this, SP::PAUSE_MENU, true);
        setShown(*this, SP::INPUT_BLOCKER, true);
        raisePauseButton(*this, true);
        pause();
    } else if (scrollspeedChanged) {
        // The level takes its scroll speed once, when it is made.
        _PauseMenu_BtnRestart();
    } else {
        setShown(*this, SP::PAUSE_MENU, false);
        setShown(*this, SP::INPUT_BLOCKER, false);
        raisePauseButton(*this, false);
        unpause();
    }
}

void LevelController::_PauseMenu_BtnContinue() {
    if (scrollspeedChanged) {
        _PauseMenu_BtnRestart();
    } else {
        // The level is paused while this button can be seen, so the call takes the closing branch
        // and unpauses.
        _GUI_BtnPause();
    }
}

void LevelController::_PauseMenu_BtnRestart() {
    if (ResourceLoader* loader = findDirector(this)) {
        // This level is freed at the end of the frame; the new one is built now.
        loader->createLevel(contentName, beatmapNumber, beatmapDifficulty);
    }
    resetColorGrade();
}

// Leaving this way raises no record, whatever was scored so far. The node is queued for freeing
// last, after the menu is back and the director has let go of the level.
void LevelController::_PauseMenu_BtnMenu() {
    returnToMainMenu();
    resetColorGrade();
    queueFree();
}

void LevelController::returnToMainMenu() {
    // The callers free the level with queueFree(), which waits, so it is hidden at once to keep it
    // from being drawn over the menu.
    visible = false;
    if (getTree() != nullptr) {
        if (auto* menu = getTree()->root()->getNodeOrNull<MainMenu>(MainMenu::NODE_NAME)) {
            menu->show();
            menu->prepareLevelDetails(contentName, beatmapNumber + 1);
            if (engine::AudioStreamPlayer* music = menu->bgMusic()) {
                music->setStreamPaused(false);
            }
        }
    }
    if (ResourceLoader* loader = findDirector(this)) {
        // Cleared only while the director still points at this level; an entry for another level
        // is left alone.
        if (loader->lvlController.get() == this) {
            loader->lvlController.reset();
        }
    }
}

// The grade belongs to the director's screen adjustment, not to the level, so it would outlast the
// level and tint the menu unless it were set back here.
void LevelController::resetColorGrade() {
    if (ResourceLoader* loader = findDirector(this);
        loader != nullptr && loader->screenAdjustment != nullptr) {
        loader->screenAdjustment->setColorGrade(engine::ScreenAdjustment::NEUTRAL);
    }
}

// This and the next two handlers each fix one setting and pass the value on. The sliders built
// with the scene connect straight to _PauseMenu_SettingSlider().
void LevelController::_PauseMenu_BGMSlider(double value) {
    _PauseMenu_SettingSlider(SettingTable::get(SettingTable::BGM_VOLUME), value);
}

void LevelController::_PauseMenu_SFXSlider(double value) {
    _PauseMenu_SettingSlider(SettingTable::get(SettingTable::SFX_VOLUME), value);
}

void LevelController::_PauseMenu_ScrollSpeedSlider(double value) {
    _PauseMenu_SettingSlider(SettingTable::get(SettingTable::SCROLL_SPEED), value);
}

void LevelController::_PauseMenu_SettingSlider(const StoredSetting& setting, double value) {
    if (ResourceLoader* loader = findDirector(this)) {
        loader->storeSetting(setting, value);
    }
    // The level took its speed when it was made: leaving the pause menu
    // now restarts it.
    if (setting.takes == StoredSetting::Takes::ON_NEXT_LEVEL) {
        scrollspeedChanged = true;
    }
}

// ---- Records ------------------------------------------------------------------------

double LevelController::accuracy() const {
    // No judged note gives no fraction (0 / 0), and it is never shown as one.
    return judgement.accuracy();
}

// Joins the track's id, the kind and the difficulty: id "abc", kind "accuracy" and difficulty 1
// give "abc_accuracy_md". An empty result means there is no key, and callers must check for it
// before storing.
std::string LevelController::recordKey(const std::string& kind) const {
    const BeatmapParser* parser = findBeatmapParser(this);
    const char* suffix = difficultySuffix(beatmapDifficulty);
    if (parser == nullptr || suffix == nullptr) {
        return {};
    }
    const World* world = WorldTable::find(contentName);
    // `ids` is a pointer to a member: each world names which of the parser's lists holds its
    // tracks, and `->*` picks that list out of this parser.
    const std::vector<std::string>* ids = world != nullptr ? &(parser->*(world->ids)) : nullptr;
    // The sign is tested before the cast to size_t below, where -1 would turn into a huge index.
    if (ids == nullptr || beatmapNumber < 0 || beatmapNumber >= static_cast<int>(ids->size())) {
        return {};
    }
    return (*ids)[static_cast<size_t>(beatmapNumber)] + "_" + kind + suffix;
}

// Returns whether the result could be considered at all, not whether a record was beaten. Checking
// one key is enough, since both are empty under the same conditions.
bool LevelController::raiseRecords(int rating) {
    pux::PUXVCSaves* saves = saveStore(*this);
    const std::string ratingKey = recordKey("rating");
    const std::string accuracyKey = recordKey("accuracy");
    // A level without notes has no result to keep.
    if (saves == nullptr || ratingKey.empty() || expiredNotes == 0) {
        return false;
    }
    // Rating and accuracy are raised separately, so the two may come from different runs: with 2
    // stars and 0.90 stored, a run of 3 stars and 0.88 leaves 3 and 0.90. An equal result writes
    // nothing.
    if (saves->getNumberValue(ratingKey, 0) < rating) {
        saves->setKeyValue(ratingKey, rating);
    }
    const double fraction = accuracy();
    if (saves->getNumberValue(accuracyKey, 0) < fraction) {
        saves->setKeyValue(accuracyKey, fraction);
    }
    return true;
}

// ---- End screens --------------------------------------------------------------------

void LevelController::_WinTimer_Timeout() {
    drawWinScreen();
}

void LevelController::drawWinScreen() {
    const int rating = calculateRating();
    engine::logLine(engine::formatLine("%s: level ended with win, %s accuracy and %s star rating",
                                       {name(), accuracyNumber(accuracy()) + "%", std::to_string(rating)}));
    // The track plays on to its end.
    paused = true;
    ++winScreenDraws;
    // Must come before saveNow(), or the new records would miss this save.
    raiseRecords(rating);
    // Saved whether a record changed or not.
    if (ResourceLoader* loader = findDirector(this)) {
        loader->saveNow();
    }
    showWinScreen(rating);
}

// Only queues the shared motions of both end screens. The caller starts the tween, after adding
// any of its own.
void LevelController::queueEndScreenDrop() {
    auto* tween = getNodeOrNull<engine::Tween>(Paths::HP_TWEEN);
    if (tween == nullptr) {
        return;
    }
    using engine::Ease;
    using engine::Trans;
    if (auto* end = getNodeOrNull<engine::Control>(SP::END_SCREEN)) {
        // The resting height is read before the panel is moved to its starting point, as it is
        // where the tween must end.
        const double sceneY = end->getPosition().y;
        end->setPosition({end->getPosition().x, END_SCREEN_DROP_Y});
        tween->interpolateProperty(end, "rect_position:y", static_cast<double>(END_SCREEN_DROP_Y), sceneY,
                                   1.0, Trans::SINE, Ease::IN_OUT);
    }
    if (auto* blocker = getNodeOrNull<engine::Control>(SP::INPUT_BLOCKER)) {
        const double dim = blocker->modulate.a;
        // Zeroed now because the caller shows the blocker straight away; at full dim it would
        // flash before the fade begins.
        blocker->modulate.a = 0;
        tween->interpolateProperty(blocker, "modulate:a", 0.0, dim, 1.0, Trans::SINE, Ease::IN_OUT);
    }
    if (Cat* c = cat()) {
        tween->interpolateProperty(c, "modulate:a", 1.0, 0.0, 0.25, Trans::SINE, Ease::IN_OUT);
    }
}

void LevelController::showWinScreen(int rating) {
    queueEndScreenDrop();
    auto* tween = getNodeOrNull<engine::Tween>(Paths::HP_TWEEN);
    // The first star starts as the one-second drop ends. Each takes 0.75 seconds to grow, so they
    // finish, and pop, at about 1.75, 2.25 and 2.75 seconds.
    const double delays[3] = {1.0, 1.5, 2.0};
    for (int i = 0; i < 3; ++i) {
        auto* star = getNodeOrNull<engine::Node2D>(SP::STARS[i]);
        if (star == nullptr) {
            continue;
        }
        star->scale = {0, 0};
        // An unearned star keeps the scene's faint look.
        if (rating >= i + 1) {
            // A rating of 2 brightens stars 0 and 1 and leaves star 2 faint, yet all three grow
            // in.
            star->modulate.a = 1;
        }
        if (tween != nullptr) {
            tween->interpolateProperty(star, "scale", engine::Vector2{0, 0}, engine::Vector2{1, 1}, 0.75,
                                       engine::Trans::EXPO, engine::Ease::IN_OUT, delays[i]);
        }
    }
    if (tween != nullptr) {
        tween->start();
    }
    play(*this, SP::OVATIONS);
    setShown(*this, Paths::BTN_PAUSE, false);
    setShown(*this, SP::INPUT_BLOCKER, true);
    setShown(*this, SP::END_SCREEN, true);
    setShown(*this, SP::WIN_CAPTION, true);
    if (auto* dummy = getNodeOrNull<CatDummy>(SP::CAT_DUMMY)) {
        dummy->setModeWinScreen();
    }
    if (auto* label = getNodeOrNull<engine::Label>(SP::ACCURACY_SCORE)) {
        label->setText(accuracyText(accuracy()));
    }
    if (auto* label = getNodeOrNull<engine::Label>(SP::TIMING_SCORE)) {
        label->setText(timing.summary());
        // Without any measured hit there is no timing to sum up, so the line stays hidden even
        // when the summary is switched on.
        label->visible = showTimingSummary && timing.count() > 0;
    }
    setShown(*this, SP::VICTORY_LIGHT, true);
}

// Unlike a win, a loss stops the track and its clock and stores nothing, though the accuracy
// reached is still shown.
void LevelController::drawLoseScreen() {
    if (engine::AudioStreamPlayer* player = trackPlayer()) {
        player->setStreamPaused(true);
    }
    clockSync_->stop();
    play(*this, SP::LOSE_SOUND);
    paused = true;
    queueEndScreenDrop();
    if (auto* tween = getNodeOrNull<engine::Tween>(Paths::HP_TWEEN)) {
        tween->start();
    }
    setShown(*this, Paths::BTN_PAUSE, false);
    setShown(*this, SP::INPUT_BLOCKER, true);
    setShown(*this, SP::END_SCREEN, true);
    setShown(*this, SP::LOSE_CAPTION, true);
    if (auto* dummy = getNodeOrNull<CatDummy>(SP::CAT_DUMMY)) {
        dummy->setModeLoseScreen();
    }
    // Hidden rather than left faint, and never tweened, so a loss makes no pops.
    for (const char* star : SP::STARS) {
        setShown(*this, star, false);
    }
    if (auto* label = getNodeOrNull<engine::Label>(SP::ACCURACY_SCORE)) {
        label->setText(accuracyText(accuracy()));
    }
}

// The end panel, the blocker and the cat run on this same tween and complete here too, so anything
// that is not a star is filtered out.
void LevelController::_HPTween_Completed(engine::Node* object, const std::string& key) {
    (void)key;
    bool isStar = false;
    for (const char* star : SP::STARS) {
        // The null test matters: a star missing from the scene also looks up as null and would
        // otherwise match a null object.
        isStar = isStar || (object != nullptr && getNodeOrNull(star) == object);
    }
    if (!isStar) {
        return;
    }
    if (auto* pop = getNodeOrNull<engine::AudioStreamPlayer>(SP::POP)) {
        pop->play();
        // Each pop a tenth higher than the one before.
        pop->setPitchScale(pop->pitchScale() + 0.1);
    }
}

} // namespace tumblepaw
