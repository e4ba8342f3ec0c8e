// The director's tutorial: made like a level of the home world, from the
// tutorial's own scene and the library's one tutorial beatmap.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/world_table.h"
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
    tutorial->scrollSpeed = SettingTable::number(saves(), SettingTable::get(SettingTable::SCROLL_SPEED));
    tutorial->timingOffset =
        SettingTable::number(saves(), SettingTable::get(SettingTable::TIMING_OFFSET)) / 1000;
    tutorial->beatmapCollection = &parser->tutorial_beatmaps;
    tutorial->beatmapNumber = 0;
    tutorial->beatmapDifficulty = 0;
    // The tutorial plays in the home world.
    const World& world = WorldTable::home();
    tutorial->contentName = world.id;
    tutorial->levelBackground = (this->*(world.background)).instantiate();
    tutorial->levelAntagonist = (this->*(world.antagonist)).instantiate();
    tutorial->levelPlatform = (this->*(world.platform)).factory();
    tutorial->levelLongPlatform = (this->*(world.longPlatform)).factory();

    getTree()->root()->addChild(std::move(tutorial));
}

} // namespace tumblepaw
