// The level's judgement: lane presses turned into hits on the first two
// spawned platforms, graded by how near the hit line they are; platforms
// past the miss line turned into misses that cost lives; the score, the
// streak, the HP bar and the grade marks.

#include "classes/cat/cat.h"
#include "classes/level_controller/game_camera.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_effects.h"
#include "classes/platform/platform_base.h"
#include "engine/core/animation_player.h"
#include "engine/core/tween.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

namespace {

void playSound(const engine::Node& level, const char* path) {
    if (auto* sound = level.getNodeOrNull<engine::AudioStreamPlayer>(path)) {
        sound->play();
    }
}

engine::AnimationPlayer* markAnimation(const engine::Node& level, const char* markPath) {
    engine::Node* mark = level.getNodeOrNull(markPath);
    return mark == nullptr ? nullptr : mark->getNodeOrNull<engine::AnimationPlayer>("AnimationPlayer");
}

// Drops entries whose platform is gone (freed with the level's children
// during a restart, say): a freed platform is never touched.
void dropFreed(std::vector<engine::NodeRef<PlatformBase>>& notes) {
    std::erase_if(notes, [](const engine::NodeRef<PlatformBase>& ref) { return !ref; });
}

} // namespace

// ---- Windows ----------------------------------------------------------------

Judgement& LevelController::judge() {
    judgement.hitY = hitLineY();
    judgement.noteSpeed = noteSpeed;
    return judgement;
}

bool LevelController::isInWindow(const PlatformBase& platform, double seconds) {
    return judge().isInWindow(platform.position.y, platform.rect.y, seconds);
}

bool LevelController::isPastMissLine(const PlatformBase& platform) {
    return judge().isPastMissLine(platform.position.y, platform.rect.y);
}

// ---- Lane input ---------------------------------------------------------------

void LevelController::laneInputStep() {
    dropFreed(spawnedNotes);
    engine::InputServer& input = engine::servers().input;
    // A press is judged at its own moment where it has one; a pending
    // button press (tried step after step) and an untimed one, now.
    const char* actions[2] = {"player_left", "player_right"};
    for (int lane = 0; lane < 2; ++lane) {
        const bool justPressed = input.isActionJustPressed(actions[lane]);
        if ((justPressed || (preHold.x == 1 && preHold.y == lane)) && !paused) {
            processInput(lane, justPressed ? edgeMoment(actions[lane]) : std::nullopt);
        }
    }
    // Releases count while paused too: a lane let go during a pause ends its
    // hold where the pause froze it, rather than holding on to the end.
    Cat* theCat = cat();
    for (int lane = 0; lane < 2; ++lane) {
        if (input.isActionJustReleased(actions[lane]) && theCat != nullptr) {
            theCat->unstickFromPlatform(lane, edgeMoment(actions[lane]).value_or(stepMoment()));
        }
    }
}

void LevelController::processInput(int where, std::optional<LevelMoment> at) {
    dropFreed(spawnedNotes);
    Judgement::Candidate candidates[Judgement::CANDIDATES];
    size_t count = 0;
    for (; count < Judgement::CANDIDATES && count < spawnedNotes.size(); ++count) {
        const PlatformBase& p = *spawnedNotes[count].get();
        candidates[count] = {p.noteline, at ? p.yAt(*at) : p.position.y, p.rect.y};
    }
    if (std::optional<size_t> hit = judge().pick(where, std::span(candidates, count))) {
        hitPlatform(*spawnedNotes[*hit].get(), *hit, at);
    }
    // A press that hits nothing costs nothing.
}

void LevelController::countHit() {
    playSound(*this, Paths::HIT_SOUND);
    const bool flash = judgement.countHit();
    markStreak();
    if (flash) {
        effects_->flashStreak(*this);
    }
    effects_->bounceScenery(*this);
}

void LevelController::hitPlatform(PlatformBase& c, size_t index, std::optional<LevelMoment> at) {
    preHold.x = 0;
    Cat* theCat = cat();
    GameCamera* theCamera = camera();
    // The platform's own kind, not its hold time: a note of length 9 to 15
    // is held for one tick, the length of a short platform's tick, and was
    // graded both here and at the end of its hold.
    const bool isShort = !c.isLong();
    const LevelMoment moment = at ? *at : stepMoment();
    // Where it was at the press: a platform falls at a constant speed.
    const float yAtPress = at ? c.yAt(*at) : c.position.y;
    c.hitAt = moment;
    // A hold under way ends here, at the moment of this hit.
    if (theCat != nullptr) {
        if (PlatformBase* before = theCat->currentPlatform.get(); before != nullptr && before != &c) {
            before->letGo(moment);
        }
    }
    if (isShort) {
        // Graded where it is at the press, before anything else moves.
        const Judgement::Grade grade = judge().gradeShort(yAtPress, c.rect.y);
        if (theCat != nullptr) {
            theCat->currentPlatform = &c;
            c.catRef = theCat;
        }
        c.controlled = true;
        int overhead = 4;
        if (index + 1 < spawnedNotes.size()) {
            if (PlatformBase* next = spawnedNotes[index + 1].get()) {
                overhead = next->tickNum - c.tickNum;
            }
        }
        if (theCat != nullptr) {
            theCat->jumpToPlatform(&c, overhead);
        }
        if (theCamera != nullptr) {
            theCamera->shortZoom();
        }
        countHit();
        judgement.addGrade(grade);
        // How far from the centre of the windows: the platform's centre
        // passes the hit line at the moment it is there, falling at the
        // note speed, so a late press finds it below the line.
        const double offset =
            judgement.noteSpeed > 0 ? (yAtPress - judgement.hitY) / judgement.noteSpeed : 0.0;
        timing.add(offset);
        markHit(grade.name);
        markEarlyLate(grade.name, offset);
    } else {
        if (theCat != nullptr) {
            theCat->currentPlatform = &c;
            c.catRef = theCat;
        }
        c.targetPos.y = static_cast<float>(hitLineY());
        c.controlled = true;
        if (theCat != nullptr) {
            theCat->strafeToPlatform(&c);
        }
        if (theCamera != nullptr) {
            theCamera->longZoom();
        }
        countHit();
        // The grade comes from the platform when its hold ends.
        holdsUnderWay_.emplace_back(&c);
    }
    spawnedNotes.erase(spawnedNotes.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- Misses -------------------------------------------------------------------

void LevelController::missStep() {
    dropFreed(spawnedNotes);
    // Once the last life is gone nothing more is judged: a platform that
    // reached the miss line in the same tick as the last miss stays where
    // it is (the level is paused) and costs nothing, so the lives never go
    // below 0 and the lose screen is drawn once.
    if (lives <= 0) {
        return;
    }
    if (!spawnedNotes.empty() && isPastMissLine(*spawnedNotes.front().get())) {
        missPlatform(0);
    }
}

void LevelController::missPlatform(size_t index) {
    playSound(*this, Paths::FAIL_SOUND);
    spawnedNotes.erase(spawnedNotes.begin() + static_cast<std::ptrdiff_t>(index));
    judgement.countMiss(missesCostLives() ? Judgement::MissCost::LIFE : Judgement::MissCost::NOTHING);
    engine::servers().os.vibrate(150);
    if (missesCostLives()) {
        animateHPBar(lives);
    }
    effects_->greyMiss(*this);
    effects_->shakeMiss(*this);
    if (lives <= 0) {
        if (auto* pauseButton = getNodeOrNull(Paths::BTN_PAUSE)) {
            setButtonDisabled(pauseButton, true);
        }
        ++loseScreenDraws;
        drawLoseScreen();
    }
}

// ---- Marks and HP bar -----------------------------------------------------------

void LevelController::markHit(const std::string& type) {
    const char* marks[3] = {Paths::HIT_OK, Paths::HIT_GOOD, Paths::HIT_PERFECT};
    for (const char* mark : marks) {
        if (auto* anim = markAnimation(*this, mark); anim != nullptr && anim->hasAnimation("RESET")) {
            anim->play("RESET");
        }
    }
    const char* shown = type == "perfect" ? Paths::HIT_PERFECT
                        : type == "good"  ? Paths::HIT_GOOD
                                          : Paths::HIT_OK;
    if (auto* anim = markAnimation(*this, shown); anim != nullptr && anim->hasAnimation("poof")) {
        anim->queue("poof");
    }
    // A mark shows no timing until a press graded by it says so.
    for (const char* mark : {Paths::HIT_OK, Paths::HIT_GOOD}) {
        if (auto* text = getNodeOrNull<engine::Label>(std::string(mark) + "/Timing")) {
            text->hide();
        }
    }
}

void LevelController::markEarlyLate(const std::string& type, double offsetSeconds) {
    if (!showEarlyLate || type == "perfect") {
        return;
    }
    const char* mark = type == "good" ? Paths::HIT_GOOD : Paths::HIT_OK;
    if (auto* text = getNodeOrNull<engine::Label>(std::string(mark) + "/Timing")) {
        text->setText(engine::servers().translation.tr(offsetSeconds < 0 ? "HIT_EARLY" : "HIT_LATE"));
        text->show();
    }
}

void LevelController::markStreak() {
    engine::AnimationPlayer* anim = markAnimation(*this, Paths::ROW_COUNTER);
    if (anim != nullptr && anim->hasAnimation("RESET")) {
        anim->play("RESET");
    }
    if (engine::Node* counter = getNodeOrNull(Paths::ROW_COUNTER)) {
        if (auto* label = counter->getNodeOrNull<engine::Label>("Label")) {
            label->setText(std::to_string(hitStreak));
        }
    }
    if (anim != nullptr && anim->hasAnimation("poof")) {
        anim->queue("poof");
    }
}

void LevelController::animateHPBar(int newHP) {
    auto* tween = getNodeOrNull<engine::Tween>(Paths::HP_TWEEN);
    auto* front = getNodeOrNull<engine::Control>(Paths::HP_BAR_FRONT);
    if (tween == nullptr || front == nullptr) {
        return;
    }
    tween->interpolateProperty(front, "rect_size:x", static_cast<double>(HP_BAR_PX_PER_LIFE * (newHP + 1)),
                               static_cast<double>(HP_BAR_PX_PER_LIFE * newHP), 0.5, engine::Trans::ELASTIC,
                               engine::Ease::OUT);
    tween->start();
}

int LevelController::calculateRating() const {
    return judgement.calculateRating();
}

void LevelController::linkGrade(double amount, const std::string& grade) {
    score += amount;
    markHit(grade);
}

// ---- On-screen lane buttons -----------------------------------------------------

void LevelController::_BtnLeftPressed() {
    if (!paused) {
        preHold = {1, 0};
    }
}

void LevelController::_BtnRightPressed() {
    if (!paused) {
        preHold = {1, 1};
    }
}

void LevelController::_BtnLeftReleased() {
    if (!paused) {
        preHold = {0, 0};
    }
}

void LevelController::_BtnRightReleased() {
    if (!paused) {
        preHold = {0, 0};
    }
}

} // namespace tumblepaw
