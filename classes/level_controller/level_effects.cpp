#include "classes/level_controller/level_effects.h"

#include "classes/content_packs/background.h"
#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller.h"

namespace tumblepaw {

namespace {

// The director lives at the root for the whole run; a level built by a
// test may have none.
ResourceLoader* director(const LevelController& level) {
    return level.getNodeOrNull<ResourceLoader>(std::string("/root/") + ResourceLoader::NODE_NAME);
}

} // namespace

void LevelEffects::flashStreak(LevelController& level) {
    if (ResourceLoader* loader = director(level)) {
        loader->brightenFade();
    }
}

void LevelEffects::greyMiss(LevelController& level) {
    if (ResourceLoader* loader = director(level)) {
        loader->monoFade();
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
