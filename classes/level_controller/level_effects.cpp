#include "classes/level_controller/level_effects.h"

#include "classes/content_packs/background.h"
#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller.h"
#include "engine/scene/scene_tree.h"

namespace tumblepaw {

namespace {

ResourceLoader* director(const LevelController& level) {
    if (level.getTree() == nullptr) {
        return nullptr;
    }
    return level.getTree()->root()->getNodeOrNull<ResourceLoader>(ResourceLoader::NODE_NAME);
}

} // namespace

void LevelEffects::flashStreak(LevelController& level) {
    if (ResourceLoader* d = director(level)) {
        d->brightenFade();
    }
}

void LevelEffects::greyMiss(LevelController& level) {
    if (ResourceLoader* d = director(level)) {
        d->monoFade();
    }
}

void LevelEffects::bounceScenery(LevelController& level) {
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
