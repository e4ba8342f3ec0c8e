#include "classes/content_packs/vanilla/level_button_scene.h"

#include "classes/global/world_table.h"

namespace tumblepaw {

// Builds the button from the look held in the world table under "vanilla".
std::unique_ptr<LevelButton> buildVanillaLevelButtonScene() {
    return LevelButton::build(WorldTable::get("vanilla").levelButtonLook);
}

} // namespace tumblepaw
