// A world's level art is prefetched when the player heads for the world;
// when one of its levels starts, the art of worlds in another look is let
// go and its own kept (the player's own songs share the vanilla look).

#include "classes/global/world_art.h"

#include "classes/global/world_table.h"
#include "engine/scene/texture.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace tumblepaw {
namespace {

std::set<std::string> folders(const std::vector<std::string>& paths) {
    std::set<std::string> out;
    for (const std::string& p : paths) {
        out.insert(p.substr(0, p.rfind('/')));
    }
    return out;
}

TEST(WorldArt, ALevelKeepsItsWorldsArtAndLetsTheOtherLookGo) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    const std::string oldDataDir = cache.dataDir();
    cache.setDataDir(TUMBLEPAW_DATA_DIR);
    struct Case {
        const char* world;
        const char* released; // the look let go
    };
    const Case cases[] = {{"vanilla", "hell"}, {"music", "hell"}, {"hell", "vanilla"}};
    for (const Case& c : cases) {
        std::vector<std::string> prefetched, released;
        cache.setPrefetcher([&](const engine::Texture& t) { prefetched.push_back(t.path()); });
        cache.setReleaser([&](const engine::Texture& t) { released.push_back(t.path()); });
        // Both worlds' art loaded, as after playing a level of each.
        for (const char* world : {"vanilla", "hell"}) {
            WorldArt::prefetch(WorldTable::get(world));
        }
        prefetched.clear();

        WorldArt::levelStarts(WorldTable::get(c.world));
        const std::vector<std::string>& own = WorldTable::get(c.world).artFolders;
        const std::vector<std::string>& other = WorldTable::get(c.released).artFolders;
        ASSERT_FALSE(released.empty()) << c.world;
        for (const std::string& folder : folders(released)) {
            EXPECT_NE(std::find(other.begin(), other.end(), folder), other.end())
                << c.world << ": " << folder;
        }
        ASSERT_FALSE(prefetched.empty()) << c.world;
        for (const std::string& folder : folders(prefetched)) {
            EXPECT_NE(std::find(own.begin(), own.end(), folder), own.end()) << c.world << ": " << folder;
        }
    }
    cache.setPrefetcher({});
    cache.setReleaser({});
    cache.setDataDir(oldDataDir);
}

} // namespace
} // namespace tumblepaw
