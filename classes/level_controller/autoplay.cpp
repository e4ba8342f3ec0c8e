#include "classes/level_controller/autoplay.h"

#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller.h"
#include "classes/long_platform/long_platform.h"
#include "classes/platform/platform_base.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

namespace {

constexpr const char* ACTIONS[2] = {"player_left", "player_right"};

} // namespace

LevelController* Autoplay::level() const {
    if (LevelController* given = target.get()) {
        return given;
    }
    if (getTree() == nullptr) {
        return nullptr;
    }
    auto* director = findDirector(this);
    return director == nullptr ? nullptr : dynamic_cast<LevelController*>(director->lvlController.get());
}

void Autoplay::physicsProcess(double delta) {
    (void)delta;
    LevelController* lv = level();
    if (lv == nullptr || lv->paused) {
        // A press still queued is dropped by the paused level: after the
        // pause its platform is pressed for again.
        for (Lane& lane : lanes_) {
            lane.pressedFor.reset();
        }
        return;
    }
    for (int lane = 0; lane < 2; ++lane) {
        playLane(*lv, lane);
    }
}

void Autoplay::playLane(LevelController& lv, int lane) {
    Lane& state = lanes_[lane];
    if (state.held) {
        // A long platform is held until it has graded its whole hold (it
        // ends the hold itself when the time is up); a short press is let
        // go at once.
        ++state.stepsHeld;
        auto* held = dynamic_cast<LongPlatform*>(state.holding.get());
        // (A press that did not take, the level having paused in between,
        // is let go too.)
        bool took = held != nullptr && (held->controlled || state.stepsHeld <= 2);
        if (held != nullptr && !held->scoreSent && took) {
            return;
        }
        release(lane);
        return;
    }
    // The platform the level would judge for this lane.
    PlatformBase* next = nullptr;
    for (size_t i = 0; i < 2 && i < lv.spawnedNotes.size(); ++i) {
        PlatformBase* candidate = lv.spawnedNotes[i].get();
        if (candidate != nullptr && candidate->noteline == lane) {
            next = candidate;
            break;
        }
    }
    if (next == nullptr || next == state.pressedFor.get()) {
        return;
    }
    const double step = engine::SceneTree::PHYSICS_STEP;
    const double hitY = lv.hitLineY();
    if (next->fallClock && next->speed > 0) {
        // The moment its centre crosses the hit line, on the level's clock:
        // pressed then, once that lies before the end of the next step (the
        // step that takes the press, judging it at its moment).
        const LevelMoment now = lv.stepMoment();
        LevelMoment crossing = *next->fallClock;
        crossing.within += (hitY - next->position.y) / next->speed;
        if (levelSeconds(&lv, now, crossing) > 2 * step) {
            return;
        }
        press(lane, lv.eventTimeOf(crossing));
    } else {
        // Judged in the next fixed step, after one more frame of fall: press
        // when that is as near the hit line as the platform gets.
        const double atJudgement = next->position.y + next->speed * step;
        if (atJudgement < hitY - next->speed * step / 2) {
            return;
        }
        press(lane);
    }
    state.pressedFor = next;
    if (next->isLong()) {
        state.holding = next;
    }
}

void Autoplay::press(int lane, double time) {
    engine::servers().input.actionPress(ACTIONS[lane], time);
    lanes_[lane].held = true;
    lanes_[lane].stepsHeld = 0;
    ++presses_;
}

void Autoplay::release(int lane) {
    engine::servers().input.actionRelease(ACTIONS[lane]);
    lanes_[lane].held = false;
    lanes_[lane].holding.reset();
}

void Autoplay::exitTree() {
    for (int lane = 0; lane < 2; ++lane) {
        if (lanes_[lane].held) {
            release(lane);
        }
    }
}

} // namespace tumblepaw
