/*
 * Shifts the group by half the width difference: 1080 gives +66, 864 gives -42.
 */
#include "classes/content_packs/vanilla/ghosts.h"

#include "engine/scene/scene_tree.h"

namespace tumblepaw {

void Ghosts::ready() {
    position.x += (getTree()->viewportSize().x - DESIGN_WIDTH) / 2;
}

} // namespace tumblepaw
