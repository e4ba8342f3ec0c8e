// Every shipped beatmap played by autoplay on the headless backend: each
// note is judged "perfect" and the level ends with all five lives. Runs the
// real level scene with the packs' real platforms on the packaged content.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/content_packs/hell/long_platform_scene.h"
#include "classes/content_packs/hell/platform_scene.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/autoplay.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_controller_scene.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <string>

namespace tumblepaw {
namespace {

// Steps a level by hand at 60 frames per game second and compares the counters it leaves with its
// note count. The suite installs the servers and parses the beatmaps once; each case then picks
// its map from that shared parser and passes the whole collection to autoplay(), which builds a
// tree of its own and returns plain numbers. The level is given a pointer to the collection, not a
// copy, so the parser's tree has to outlive the run.
struct Outcome {
    int notes = 0;
    int judged = 0;
    double score = 0;
    int lives = 0;
    bool ended = false;
};

// Plays one beatmap to its end (the win timer's timeout) or a time limit.
Outcome autoplay(const std::vector<BeatmapParser::Beatmap>& pack, int track, int difficulty, bool hell) {
    engine::SceneTree tree;
    tree.root()->addChild(std::make_unique<pux::PUXVCSaves>());
    std::unique_ptr<LevelController> made = buildLevelControllerScene();
    // The level's inputs are all set before it joins the tree, because its note count is read
    // right after that, before the first frame.
    made->scrollSpeed = 0.4;
    made->beatmapCollection = &pack;
    made->beatmapNumber = track;
    made->beatmapDifficulty = difficulty;
    // Tutorial maps run under "vanilla" too, with the vanilla platforms; only hell is told apart.
    made->contentName = hell ? "hell" : "vanilla";
    if (hell) {
        made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildHellPlatformScene()); };
        made->levelLongPlatform = [] { return std::unique_ptr<engine::Node>(buildHellLongPlatformScene()); };
    } else {
        made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildVanillaPlatformScene()); };
        made->levelLongPlatform = [] {
            return std::unique_ptr<engine::Node>(buildVanillaLongPlatformScene());
        };
    }
    auto* player = tree.root()->addChild(std::make_unique<Autoplay>());
    LevelController* level = tree.root()->addChild(std::move(made));
    player->target = level;
    level->playing = true;

    Outcome out;
    out.notes = level->noteCount();
    // Game seconds, not real ones: the last entry's position in ticks times the tick length, plus
    // 30 to finish. Position 400 at 0.125 s per tick gives 50 + 30 = 80. With no notes the limit
    // is a flat 10, which also keeps back() off an empty list.
    const double limit =
        level->noteCount() > 0 ? level->beatmapData->back().position * level->tickLength + 30 : 10;
    for (double t = 0; t < limit && !(level->paused && !level->playing); t += 1.0 / 60) {
        tree.iterate(1.0 / 60);
    }
    out.judged = level->expiredNotes;
    out.score = level->score;
    out.lives = level->lives;
    // False when the time limit ran out on an unpaused level, and when the level stopped with no
    // lives left.
    out.ended = level->paused && level->lives > 0;
    return out;
}

struct Map {
    const char* pack;
    int track;
    int difficulty;
};

// The counts are fixed here because GoogleTest asks for the parameters before SetUpTestSuite() has
// parsed anything: (8 + 8 + 1) tracks times 3 difficulties makes 51 maps.
std::vector<Map> shippedMaps() {
    std::vector<Map> maps;
    for (const char* pack : {"vanilla", "hell", "tutorial"}) {
        int tracks = std::string(pack) == "tutorial" ? 1 : 8;
        for (int track = 0; track < tracks; ++track) {
            for (int difficulty = 0; difficulty < 3; ++difficulty) {
                maps.push_back({pack, track, difficulty});
            }
        }
    }
    return maps;
}

// One case per beatmap, so CTest plays them side by side.
class ShippedBeatmap : public ::testing::TestWithParam<Map> {
protected:
    static void SetUpTestSuite() {
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::LogCapture quiet;
        library = new engine::SceneTree();
        parser = library->root()->addChild(std::make_unique<BeatmapParser>());
        parser->startLoading();
    }
    static void TearDownTestSuite() {
        // The parser is a child in this tree and goes with it, so its pointer is only cleared.
        delete library;
        library = nullptr;
        parser = nullptr;
    }

    static engine::SceneTree* library;
    static BeatmapParser* parser;
};

engine::SceneTree* ShippedBeatmap::library = nullptr;
BeatmapParser* ShippedBeatmap::parser = nullptr;

TEST_P(ShippedBeatmap, AutoplayJudgesEveryNotePerfectAndKeepsAllLives) {
    const Map& map = GetParam();
    const std::string pack = map.pack;
    const auto& beatmaps = pack == "vanilla" ? parser->vanilla_beatmaps
                           : pack == "hell"  ? parser->hell_beatmaps
                                             : parser->tutorial_beatmaps;
    // The size test comes first so that the index is in range. Only the easy map decides a skip: a
    // track lacking just its hard map goes on and fails the note count below.
    if (beatmaps.size() <= static_cast<size_t>(map.track) || beatmaps[map.track].easy_map.empty()) {
        GTEST_SKIP() << "no packaged beatmaps in " << TUMBLEPAW_DATA_DIR;
    }
    SCOPED_TRACE(beatmaps[map.track].track_name);
    engine::LogCapture quiet;
    Outcome out = autoplay(beatmaps, map.track, map.difficulty, pack == "hell");
    // Without this a map with no notes would pass the judged and score checks as 0 == 0.
    EXPECT_GT(out.notes, 0);
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(out.judged, out.notes);
    EXPECT_EQ(out.lives, 5);
    // Every grade "perfect" (1.0, short or held) makes a score equal to the notes.
    EXPECT_DOUBLE_EQ(out.score, out.notes);
}

INSTANTIATE_TEST_SUITE_P(AllPacks, ShippedBeatmap, ::testing::ValuesIn(shippedMaps()),
                         [](const ::testing::TestParamInfo<Map>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, as in "hell_7_2".
                             return std::string(info.param.pack) + "_" + std::to_string(info.param.track) +
                                    "_" + std::to_string(info.param.difficulty);
                         });

} // namespace
} // namespace tumblepaw
