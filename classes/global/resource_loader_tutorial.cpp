// The director's tutorial: made like a level of the vanilla pack, from the
// tutorial's own scene and the library's one tutorial beatmap.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

namespace tumblepaw {

void ResourceLoader::createTutorial() {
    const BeatmapParser* parser = findBeatmapParser(this);
    if (parser == nullptr || parser->tutorial_beatmaps.empty()) {
        engine::logError("ResourceLoader: no tutorial beatmap to create the tutorial with");
        return;
    }
    if (!CLS_TUTORIAL_CONTROLLER) {
        engine::logError("ResourceLoader: the tutorial scene is not registered");
        return;
    }
    // The caller may be the tutorial being replaced (a restart from its
    // pause menu): it finishes its handler and leaves at the end of the frame.
    retireCurrentLevel();
    std::unique_ptr<TutorialController> tutorial =
        CLS_TUTORIAL_CONTROLLER.instantiateAs<TutorialController>();
    lvlController = tutorial.get();

    // The tutorial plays at its own scroll speed whatever this says.
    tutorial->scrollSpeed = saves().getNumberValue("scrollspeed", 0.4);
    tutorial->beatmapCollection = &parser->tutorial_beatmaps;
    tutorial->beatmapNumber = 0;
    tutorial->beatmapDifficulty = 0;
    tutorial->contentName = "vanilla";
    tutorial->levelBackground = CLS_VANILLA_BACKGROUND.instantiate();
    tutorial->levelAntagonist = CLS_VANILLA_ANTAGONIST.instantiate();
    tutorial->levelPlatform = CLS_VANILLA_PLATFORM.factory();
    tutorial->levelLongPlatform = CLS_VANILLA_LONGPLATFORM.factory();

    getTree()->root()->addChild(std::move(tutorial));
}

} // namespace tumblepaw
