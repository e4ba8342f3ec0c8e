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

bool LevelController::isInWindow(const PlatformBase& platform, double seconds) const {
    double hitY = hitLineY();
    double reach = platform.rect.y / 2 + seconds * noteSpeed;
    double y = platform.position.y;
    return hitY - reach <= y && y <= hitY + reach;
}

bool LevelController::isPastMissLine(const PlatformBase& platform) const {
    return platform.position.y >= hitLineY() + (platform.rect.y / 2 + NOTE_VALIDITY_OFFSET * noteSpeed);
}

// ---- Lane input ---------------------------------------------------------------

void LevelController::laneInputStep() {
    dropFreed(spawnedNotes);
    engine::InputServer& input = engine::servers().input;
    if ((input.isActionJustPressed("player_left") || (preHold.x == 1 && preHold.y == 0)) && !paused) {
        processInput(0);
    }
    if ((input.isActionJustPressed("player_right") || (preHold.x == 1 && preHold.y == 1)) && !paused) {
        processInput(1);
    }
    Cat* theCat = cat();
    if (input.isActionJustReleased("player_left") && !paused && theCat != nullptr) {
        theCat->unstickFromPlatform(0);
    }
    if (input.isActionJustReleased("player_right") && !paused && theCat != nullptr) {
        theCat->unstickFromPlatform(1);
    }
}

void LevelController::processInput(int where) {
    dropFreed(spawnedNotes);
    for (size_t i = 0; i < 2 && i < spawnedNotes.size(); ++i) {
        PlatformBase* candidate = spawnedNotes[i].get();
        if (candidate != nullptr && candidate->noteline == where &&
            isInWindow(*candidate, NOTE_VALIDITY_OFFSET)) {
            hitPlatform(*candidate, i);
            return;
        }
    }
    // A press that hits nothing costs nothing.
}

void LevelController::countHit() {
    playSound(*this, Paths::HIT_SOUND);
    ++hitStreak;
    markStreak();
    if (hitStreak % 10 == 0) {
        effects_->flashStreak(*this);
    }
    effects_->bounceScenery(*this);
}

void LevelController::hitPlatform(PlatformBase& c, size_t index) {
    preHold.x = 0;
    Cat* theCat = cat();
    GameCamera* theCamera = camera();
    bool isShort = c.tickLength == tickLength;
    if (isShort) {
        // Graded where it is at the press, before anything else moves.
        bool perfect = isInWindow(c, NOTE_SCORE_PERFECT);
        bool good = isInWindow(c, NOTE_SCORE_GOOD);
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
        if (perfect) {
            score += 1.0;
            markHit("perfect");
        } else if (good) {
            score += 0.75;
            markHit("good");
        } else {
            score += 0.5;
            markHit("ok");
        }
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
    }
    ++expiredNotes;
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
    ++expiredNotes;
    spawnedNotes.erase(spawnedNotes.begin() + static_cast<std::ptrdiff_t>(index));
    if (missesCostLives()) {
        --lives;
    }
    engine::servers().os.vibrate(150);
    if (missesCostLives()) {
        animateHPBar(lives);
    }
    hitStreak = 0;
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
    if (lives == 5) {
        return 3;
    }
    if (lives == 4 || lives == 3) {
        return 2;
    }
    return 1;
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
