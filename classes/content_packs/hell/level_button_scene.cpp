/*
 * Builds the level button from the look stored in the "hell" entry of WorldTable.
 */
#include "classes/content_packs/hell/level_button_scene.h"

#include "classes/global/world_table.h"

namespace tumblepaw {

std::unique_ptr<LevelButton> buildHellLevelButtonScene() {
    return LevelButton::build(WorldTable::get("hell").levelButtonLook);
}

} // namespace tumblepaw
