#include "classes/level_controller/level_controller.h"

#include "classes/cat/cat.h"
#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/global/lane_keys.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/game_camera.h"
#include "classes/level_controller/level_clock_sync.h"
#include "classes/level_controller/level_effects.h"
#include "classes/long_platform/long_platform.h"
#include "classes/platform/platform_base.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/gui/base_button.h"
#include "engine/gui/focus_navigation.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

namespace {

const std::vector<Note>& noNotes() {
    static const std::vector<Note> empty;
    return empty;
}

// Where the hit line lies when the scene has none (the portrait layout's).
constexpr double DEFAULT_HIT_LINE_Y = 1600.0;
// The tempo a level falls back to when its track has none (no usable resource).
constexpr int FALLBACK_BPM = 120;

} // namespace

LevelController::LevelController()
    : engine::Node2D("LevelController"), effects_(std::make_unique<LevelEffects>()),
      clockSync_(std::make_unique<LevelClockSync>([this] { return syncClock_; },
                                                  [this]() -> std::optional<double> {
                                                      engine::AudioStreamPlayer* player = trackPlayer();
                                                      if (player == nullptr || !player->isPlaying() ||
                                                          player->isStreamPaused()) {
                                                          return std::nullopt;
                                                      }
                                                      return player->getPlaybackPosition();
                                                  },
                                                  [this] { return outputLatency(); })) {}

LevelController::~LevelController() = default;

// ---- Scene parts -----------------------------------------------------------

Cat* LevelController::cat() const {
    return getNodeOrNull<Cat>(Paths::CAT);
}

GameCamera* LevelController::camera() const {
    return getNodeOrNull<GameCamera>(Paths::CAMERA);
}

engine::AudioStreamPlayer* LevelController::trackPlayer() const {
    return getNodeOrNull<engine::AudioStreamPlayer>(Paths::TRACK_PLAYER);
}

void LevelController::setEffects(std::unique_ptr<LevelEffects> effects) {
    ENGINE_ASSERT(effects != nullptr, "LevelController::setEffects: no effects");
    effects_ = std::move(effects);
}

double LevelController::outputLatency() const {
    engine::AudioStreamPlayer* player = trackPlayer();
    return player != nullptr ? player->getOutputLatency() : 0.0;
}

void LevelController::setAudioClockSync(bool on) {
    audioClockSync_ = on;
    if (!on) {
        clockSync_->stop();
    }
}

double LevelController::hitLineY() const {
    if (auto* line = getNodeOrNull<engine::Node2D>(Paths::HIT_LINE)) {
        return line->globalPosition().y;
    }
    return DEFAULT_HIT_LINE_Y;
}

int LevelController::noteCount() const {
    return beatmapData == nullptr ? 0 : static_cast<int>(beatmapData->size());
}

void LevelController::adoptScenery() {
    if (levelBackground) {
        background_ = addChildNode(std::move(levelBackground));
    }
    if (levelAntagonist) {
        // It watches the cat, so it learns of it before it enters the level.
        if (auto* watcher = dynamic_cast<AntagonistVanilla*>(levelAntagonist.get())) {
            watcher->catRef = cat();
        }
        antagonist_ = addChildNode(std::move(levelAntagonist));
    }
}

// ---- Beatmap ---------------------------------------------------------------

void LevelController::grabBeatmap(const std::vector<Beatmap>& pack, int mapNumber, int difficulty) {
    beatmapData = &noNotes();
    if (mapNumber < 0 || mapNumber >= static_cast<int>(pack.size())) {
        engine::logError(name() + ": no track " + std::to_string(mapNumber) + " in a pack of " +
                         std::to_string(pack.size()) + "; the level has no notes");
        tickLength = 60.0 / (FALLBACK_BPM * 4.0);
        recalculateSpeedOffset();
        return;
    }
    const Beatmap& b = pack[static_cast<size_t>(mapNumber)];
    if (engine::AudioStreamPlayer* player = trackPlayer()) {
        player->setStream(b.mp3);
    }
    int bpm = b.BPM;
    if (bpm <= 0) {
        engine::logError(name() + ": track " + std::to_string(mapNumber) + " has no tempo; playing it at " +
                         std::to_string(FALLBACK_BPM) + " BPM");
        bpm = FALLBACK_BPM;
    }
    tickLength = 60.0 / (bpm * 4.0);
    if (Cat* c = cat()) {
        c->setAnimationSpeed(tickLength * 4);
    }
    effects_->setSceneryAnimationSpeed(*this, tickLength * 4);
    trackName = b.track_name;
    trackArtist = b.artist;
    beatmapData = &b.notesFor(difficulty);
    recalculateSpeedOffset();
}

void LevelController::recalculateSpeedOffset() {
    double factor = std::clamp(0.125 / tickLength, 0.95, 1.05);
    double base = BASE_NOTE_SPEED * factor;
    noteSpeed = base + base * (scrollSpeed * 0.5);
    spawnOffset = (hitLineY() - NOTE_SOUND_ABOVE_HIT_LINE - SPAWN_Y) / noteSpeed;
    // The player's own offset comes on top of the device's output latency,
    // which the track start and the clock lock take off (it is known only
    // once the device plays).
    trackDelay = spawnOffset - timingOffset;
}

// ---- Updates ---------------------------------------------------------------

void LevelController::ready() {
    setUp();
    if (engine::SceneTree* tree = getTree()) {
        tree->goBackRequested.connect(this, [this] { pauseKeyPressed(); });
        tree->focusLost.connect(this, [this] { _Tree_FocusLost(); });
        tree->focusGained.connect(this, [this] { _Tree_FocusGained(); });
        // The handlers go with the level when it is freed.
        // After the end of the intro's own handler, which starts the play.
        if (auto* intro = getNodeOrNull<engine::Tween>(ScreenPaths::START_TWEEN)) {
            intro->tweenAllCompleted.connect(this, [this] {
                if (focusLostInIntro_) {
                    focusLostInIntro_ = false;
                    _Tree_FocusLost();
                }
            });
        }
    }
}

void LevelController::exitTree() {
    clockSync_->stop();
}

void LevelController::_Tree_FocusLost() {
    // A level that is not in play has nothing running to stop: one left for
    // the menu, paused already (its pause menu, a tutorial stop, an end
    // screen), or winding down to its win screen with the pause button off.
    auto* button = getNodeOrNull<engine::BaseButton>(Paths::BTN_PAUSE);
    if (!isVisibleInTree() || paused || button == nullptr || button->isDisabled() ||
        !button->isVisibleInTree()) {
        return;
    }
    if (!playing) {
        // Still in the intro, whose end starts the play.
        if (auto* intro = getNodeOrNull<engine::Tween>(ScreenPaths::START_TWEEN);
            intro && intro->isActive()) {
            focusLostInIntro_ = true;
            return;
        }
    }
    // What the pause button does: the pause menu over the dimmed level.
    _GUI_BtnPause();
}

void LevelController::_Tree_FocusGained() {
    // Nothing resumes by itself: the player resumes from the pause menu.
    focusLostInIntro_ = false;
}

void LevelController::process(double delta) {
    (void)delta;
    if (expiredNotes > 0) {
        updateAccuracyLabel();
    }
}

void LevelController::physicsProcess(double delta) {
    laneInputStep();
    processEvents();
    if (!paused) {
        trackStartAndEndStep(delta);
    }
    if (playing && !paused && clockMayRun()) {
        clockAndSpawnStep(delta);
    } else if (allSpawned && !paused && clockMayRun()) {
        // The level clock stands after the last spawn, but the last
        // platforms still fall to the music.
        syncClock_ += delta;
    }
    missStep();
    if (!paused) {
        ++runSteps_;
    }
    // The developer shortcut is read here, where "just pressed" holds for
    // exactly one step, rather than in a frame that may see none or two.
    if (engine::servers().input.isActionJustPressed("ui_home")) {
        goHome();
    }
    if (engine::servers().input.isActionJustPressed(LaneKeys::PAUSE_ACTION)) {
        pauseKeyPressed();
    }
}

void LevelController::input(const engine::InputEvent& event) {
    engine::Node2D::input(event);
    if (event.type != engine::InputEvent::Type::KEY_DOWN || getTree() == nullptr) {
        return;
    }
    engine::Control* menu = nullptr;
    for (const char* path : {ScreenPaths::PAUSE_MENU, ScreenPaths::END_SCREEN}) {
        auto* shown = getNodeOrNull<engine::Control>(path);
        if (shown != nullptr && shown->isVisibleInTree()) {
            menu = shown;
        }
    }
    if (menu == nullptr) {
        return;
    }
    struct Move {
        const char* key;
        engine::Vector2 direction;
    };
    static constexpr Move MOVES[] = {
        {"PadDpadUp", {0, -1}},   {"Up", {0, -1}},   {"PadDpadDown", {0, 1}},  {"Down", {0, 1}},
        {"PadDpadLeft", {-1, 0}}, {"Left", {-1, 0}}, {"PadDpadRight", {1, 0}}, {"Right", {1, 0}},
    };
    for (const Move& move : MOVES) {
        if (event.key == move.key) {
            engine::FocusNavigation::move(*getTree(), move.direction, menu);
            return;
        }
    }
    if (!event.echo && (event.key == "PadA" || event.key == "Return")) {
        engine::FocusNavigation::activateFocused(*getTree(), menu);
    }
}

void LevelController::pauseKeyPressed() {
    auto* button = getNodeOrNull<engine::BaseButton>(Paths::BTN_PAUSE);
    if (button == nullptr || !button->isVisibleInTree() || button->isDisabled()) {
        return;
    }
    // The intro and the end screens block the pause button too.
    auto* blocker = getNodeOrNull<engine::Control>(ScreenPaths::INPUT_BLOCKER);
    if (!paused && blocker != nullptr && blocker->visible) {
        return;
    }
    _GUI_BtnPause();
}

void LevelController::trackStartAndEndStep(double delta) {
    engine::AudioStreamPlayer* player = trackPlayer();
    bool trackPlaying = player != nullptr && player->isPlaying();
    // The track starts once: a map whose notes outlast its track does not
    // start the music again from the top. Its countdown keeps running after
    // the last spawn, so a short map whose notes are all out before the
    // countdown ends still hears the music they fall to.
    if (!trackPlaying && (playing || spawnedAny_) && !trackStarted_) {
        trackDelay -= delta;
        // Started early by the device's latency, the track is heard when
        // the countdown ends.
        if (trackDelay <= outputLatency()) {
            // The countdown ended this far into the step, on the level clock.
            trackStartClock_ = syncClock_ + delta + trackDelay;
            startTrack();
        }
    }
    // The win screen stops everything, so it waits for the last hold's grade.
    if (allSpawned && spawnedNotes.empty() && !hasGradesToCome()) {
        if (auto* pauseButton = getNodeOrNull(Paths::BTN_PAUSE)) {
            setButtonDisabled(pauseButton, true);
        }
        allSpawned = false;
        // Every platform is judged: nothing more needs the music's time.
        clockSync_->stop();
        if (auto* winTimer = getNodeOrNull<engine::Timer>(Paths::WIN_TIMER)) {
            winTimer->start(2.0);
        }
    }
}

namespace {

// The level's clock is counted in exact steps; a remainder that is a
// rounding error of a sum of frame times counts as none.
double snapped(double seconds) {
    return std::abs(seconds) < 1e-9 ? 0.0 : seconds;
}

} // namespace

LevelMoment LevelController::linkNow() const {
    const engine::SceneTree* tree = getTree();
    return {runSteps_, paused || tree == nullptr ? 0.0 : snapped(tree->stepAccumulator())};
}

std::optional<LevelMoment> LevelController::edgeMoment(const char* action) const {
    const double when = engine::servers().input.actionEdgeTime(action);
    const engine::SceneTree* tree = getTree();
    if (when == engine::InputServer::UNTIMED || tree == nullptr) {
        return std::nullopt;
    }
    if (paused) {
        return stepMoment();
    }
    // The step ends with the level's clock one step on; the edge came the
    // time between it and the step's end before that. While the steps
    // follow the music, that time is read on the music's line: after a
    // stall the steps catch up in frames that come later than the moments
    // they stand for.
    double ago = tree->physicsStepEnd() - when;
    if (const std::optional<double> pressedAt = clockSync_->levelClockAt(when)) {
        ago = syncClock_ + engine::SceneTree::PHYSICS_STEP - *pressedAt;
    }
    return LevelMoment{runSteps_ + 1, snapped(-std::clamp(ago, 0.0, MAX_EDGE_AGE))};
}

double LevelController::eventTimeOf(LevelMoment at) const {
    const engine::SceneTree* tree = getTree();
    const double fromStepEnd = levelSeconds(this, {runSteps_ + 1, 0.0}, at);
    if (const std::optional<double> when =
            clockSync_->eventTimeAt(syncClock_ + engine::SceneTree::PHYSICS_STEP + fromStepEnd)) {
        return *when;
    }
    const double stepEnd = tree != nullptr ? tree->physicsStepEnd() : 0.0;
    return stepEnd + fromStepEnd;
}

bool LevelController::hasGradesToCome() {
    std::erase_if(holdsUnderWay_, [](const engine::NodeRef<PlatformBase>& ref) {
        const auto* hold = dynamic_cast<const LongPlatform*>(ref.get());
        return hold == nullptr || hold->scoreSent;
    });
    return !holdsUnderWay_.empty();
}

void LevelController::startTrack() {
    trackStarted_ = true;
    engine::AudioStreamPlayer* player = trackPlayer();
    if (player == nullptr) {
        return;
    }
    player->play();
    // The steps follow the music from here until the last platform has been
    // judged (a track that starts after the last spawn plays on its own).
    if (audioClockSync_ && playing && player->isPlaying() && getTree() != nullptr) {
        clockSync_->start(*getTree(), trackStartClock_);
    }
}

void LevelController::clockAndSpawnStep(double delta) {
    playtime += delta;
    syncClock_ += delta;
    int count = noteCount();
    if (count > 0 && playtime > (*beatmapData)[static_cast<size_t>(nextNoteIdx)].position * tickLength) {
        spawnNote((*beatmapData)[static_cast<size_t>(nextNoteIdx)]);
        spawnedAny_ = true;
        if (nextNoteIdx < count - 1) {
            ++nextNoteIdx;
            return;
        }
    } else if (count > 0) {
        return;
    }
    // The last note is out (or there was none): the clock stops here.
    engine::logLine(name() + ": beatmap ended");
    playing = false;
    allSpawned = true;
}

void LevelController::spawnNote(const Note& note) {
    bool isShort = note.length == 16;
    const SceneFactory& scene = isShort ? levelPlatform : levelLongPlatform;
    ENGINE_ASSERT(static_cast<bool>(scene), name() + ": no platform template to spawn a note with");
    std::unique_ptr<engine::Node> node = scene();
    auto* platform = dynamic_cast<PlatformBase*>(node.get());
    ENGINE_ASSERT(platform != nullptr, name() + ": the platform template does not make a platform");
    double width = getTree() != nullptr ? getTree()->viewportSize().x : engine::SceneTree::DEFAULT_VIEWPORT.x;
    platform->position = {static_cast<float>(note.noteline == 0 ? width / 4 : width / 2 + width / 4),
                          static_cast<float>(SPAWN_Y)};
    platform->tickNum = note.position;
    platform->noteline = note.noteline;
    platform->speed = noteSpeed;
    platform->tickLength = isShort ? tickLength : tickLength * (16 / note.length);
    // It was due at the spawn height when the clock passed its tick; the
    // step that spawns it ends with the clock one step on, so it starts as
    // far lower as it is late.
    platform->fallClock = LevelMoment{runSteps_ + 1, snapped(-(playtime - note.position * tickLength))};
    // Listed first: the platform's own set-up runs as it is added and may
    // already look at the level.
    spawnedNotes.emplace_back(platform);
    addChildNode(std::move(node));
}

void LevelController::goHome() {
    if (getTree() == nullptr) {
        return;
    }
    if (auto* director = findDirector(this)) {
        director->createLevel("test", 0, 0);
    }
}

void LevelController::pause() {
    paused = true;
    if (engine::AudioStreamPlayer* player = trackPlayer()) {
        player->setStreamPaused(true);
    }
    clockSync_->stop();
}

void LevelController::unpause() {
    paused = false;
    engine::AudioStreamPlayer* player = trackPlayer();
    if (player != nullptr) {
        player->setStreamPaused(false);
    }
    if (audioClockSync_ && playing && player != nullptr && player->isPlaying() && getTree() != nullptr) {
        clockSync_->start(*getTree(), trackStartClock_);
    }
}

} // namespace tumblepaw
