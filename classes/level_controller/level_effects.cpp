#include "classes/level_controller/level_effects.h"

#include "classes/level_controller/level_controller.h"

namespace tumblepaw {

// The screen fades live on the director (brightenFade, monoFade) and the
// parallax on the background (doParallax); the scenery's code points these
// at them.

void LevelEffects::flashStreak(LevelController& level) {
    (void)level;
    // TODO(scenery): ResourceLoader's brightenFade, once it is written.
}

void LevelEffects::greyMiss(LevelController& level) {
    (void)level;
    // TODO(scenery): ResourceLoader's monoFade, once it is written.
}

void LevelEffects::bounceScenery(LevelController& level) {
    (void)level;
    // TODO(scenery): the background's doParallax, once it is written.
}

void LevelEffects::setSceneryAnimationSpeed(LevelController& level, double beatSeconds) {
    (void)level;
    (void)beatSeconds;
    // TODO(scenery): the antagonist's setAnimationSpeed, once it is written.
}

} // namespace tumblepaw
