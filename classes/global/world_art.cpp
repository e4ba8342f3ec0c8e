/*
 * Moves whole folders of level art in and out of the shared texture cache, so that a starting
 * level keeps only the folders its own world lists.
 */
#include "classes/global/world_art.h"

#include "classes/global/world_table.h"
#include "engine/scene/texture.h"

#include <algorithm>

namespace tumblepaw {

void WorldArt::prefetch(const World& world) {
    for (const std::string& folder : world.artFolders) {
        engine::TextureCache::instance().prefetchFolder(folder);
    }
}

void WorldArt::levelStarts(const World& world) {
    const auto& mine = world.artFolders;
    // This loop meets `world` itself too, but its folders are all found in `mine` and stay.
    for (const World& other : WorldTable::all()) {
        for (const std::string& folder : other.artFolders) {
            // A world in the same look (the player's own songs) shares it.
            if (std::find(mine.begin(), mine.end(), folder) == mine.end()) {
                engine::TextureCache::instance().releaseFolder(folder);
            }
        }
    }
    prefetch(world);
}

} // namespace tumblepaw
