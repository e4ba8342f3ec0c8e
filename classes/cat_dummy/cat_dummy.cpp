/*
 * Switches the decorative cat between its three modes and runs its jump. ready() looks up the
 * player, stars and timer, then applies the exported mode; a node that is not found is skipped
 * wherever it would be used. A press starts the jump and the timer, whose timeout brings back the
 * idle.
 */
#include "classes/cat_dummy/cat_dummy.h"

namespace tumblepaw {

void CatDummy::ready() {
    animation_ = getNodeOrNull<engine::AnimationPlayer>("AnimationPlayer");
    staggeredParticles_ = getNodeOrNull<engine::Particles2D>("StaggeredParticles");
    timer_ = getNodeOrNull<engine::Timer>("Timer");

    if (scale.x < 0) {
        if (engine::Particles2D* stars = staggeredParticles_.get()) {
            stars->scale.x = -1;
        }
    }
    switch (mode) {
    case MAIN_MENU:
        setModeMainMenu();
        break;
    case LOSE_SCREEN:
        setModeLoseScreen();
        break;
    case WIN_SCREEN:
        setModeWinScreen();
        break;
    }
}

void CatDummy::setModeMainMenu() {
    setMode(MAIN_MENU, "idle_stand");
}

void CatDummy::setModeLoseScreen() {
    setMode(LOSE_SCREEN, "stunned");
}

void CatDummy::setModeWinScreen() {
    setMode(WIN_SCREEN, "happy");
}

void CatDummy::setMode(Mode newMode, const char* animation) {
    mode = newMode;
    // A jump still under way must not bring the menu's idle back over the
    // new mode's animation.
    if (engine::Timer* t = timer_.get()) {
        t->stop();
    }
    if (engine::AnimationPlayer* player = animation_.get()) {
        // Drops whatever an earlier mode left queued. "RESET" is 0.05 s long and does not loop, so
        // it ends and lets the queued animation follow.
        player->clearQueue();
        player->play("RESET");
        player->queue(animation);
    }
}

void CatDummy::_onPressed() {
    if (mode != MAIN_MENU) {
        return;
    }
    if (engine::Particles2D* stars = staggeredParticles_.get()) {
        stars->restart();
    }
    if (engine::AnimationPlayer* player = animation_.get()) {
        player->clearQueue();
        player->play("jump1_channel");
    }
    if (engine::Timer* t = timer_.get()) {
        // Starting again replaces the time left: presses at 0 and 0.3 s bring the idle back at 0.8
        // s.
        t->start(JUMP_TIME);
    }
}

void CatDummy::_on_Timer_timeout() {
    if (engine::AnimationPlayer* player = animation_.get()) {
        player->play("idle_stand");
    }
}

} // namespace tumblepaw
