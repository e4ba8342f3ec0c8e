/*
 * Finds each effect's target afresh from the level passed in and asks it for one effect, keeping
 * no state between calls. A target that is not found turns the call into a no-op.
 */
#include "classes/level_controller/level_effects.h"

#include "classes/content_packs/background.h"
#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller.h"
#include "engine/core/animation_player.h"
#include "engine/scene/scene_tree.h"

namespace tumblepaw {

void LevelEffects::flashStreak(LevelController& level) {
    if (level.calmEffects) {
        return;
    }
    if (ResourceLoader* d = findDirector(&level)) {
        d->brightenFade();
    }
}

void LevelEffects::greyMiss(LevelController& level) {
    if (ResourceLoader* d = findDirector(&level)) {
        // A miss still fades with calm effects on; only the saturation passed changes, from 0.0 to
        // the calm value.
        d->monoFade(level.calmEffects ? ResourceLoader::CALM_MONO_SATURATION : 0.0);
    }
}

void LevelEffects::shakeMiss(LevelController& level) {
    if (level.calmEffects) {
        return;
    }
    if (auto* shake = level.getNodeOrNull<engine::AnimationPlayer>(LevelController::Paths::CAMERA_ANIM)) {
        // Speed 2 plays the shake in half its authored time.
        shake->playbackSpeed = 2;
        if (shake->hasAnimation("shake")) {
            shake->play("shake");
        }
    }
}

void LevelEffects::bounceScenery(LevelController& level) {
    // The cast gives null for a missing background and for one of another class, so both are
    // skipped.
    if (auto* background = dynamic_cast<Background*>(level.background())) {
        background->doParallax();
    }
}

void LevelEffects::setSceneryAnimationSpeed(LevelController& level, double beatSeconds) {
    if (auto* antagonist = dynamic_cast<AntagonistVanilla*>(level.antagonist())) {
        antagonist->setAnimationSpeed(beatSeconds);
    }
}

} // namespace tumblepaw
