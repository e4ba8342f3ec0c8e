// The director's boot and the levels it builds.

#include "classes/global/resource_loader.h"

#include "classes/global/resource_loader_test_scenes.h"

#include "apps/pux-font-manager/pux_font_manager.h"

#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/level_controller.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

using tumblepaw::BeatmapParser;
using tumblepaw::LevelController;
using tumblepaw::PackedScene;
using tumblepaw::ResourceLoader;
namespace fs = std::filesystem;

namespace {

// A level that records what the director handed it when it entered the tree
// instead of setting itself up.
struct RecordedLevel {
    double scrollSpeed = 0;
    // Starts at -1 because 0 is a real map number and a real difficulty; a value that was never
    // handed over would stand out.
    int beatmapNumber = -1;
    int beatmapDifficulty = -1;
    std::string contentName;
    // Only the address is compared, to tell which of the parser's lists the level was given.
    const void* collection = nullptr;
    std::string background;
    std::string antagonist;
    std::string platform;
    std::string longPlatform;
};

// Takes the place of the real level in the director's scene. ready copies the fields into the
// list, and the other overrides are empty, so a frame or the removal of the level runs none of the
// real level's code.
class RecordingLevel : public LevelController {
public:
    explicit RecordingLevel(std::vector<RecordedLevel>* out) : out_(out) {}
    // Runs as the level enters the tree, so it sees just what the director had set before adding
    // it.
    void ready() override {
        RecordedLevel r;
        r.scrollSpeed = scrollSpeed;
        r.beatmapNumber = beatmapNumber;
        r.beatmapDifficulty = beatmapDifficulty;
        r.contentName = contentName;
        r.collection = beatmapCollection;
        r.background = levelBackground ? levelBackground->name() : "";
        r.antagonist = levelAntagonist ? levelAntagonist->name() : "";
        // The background and antagonist arrive as nodes, but the platforms as something to call
        // that makes one; the name is read from a node made for this purpose. An empty name marks
        // a part that was not handed over.
        r.platform = levelPlatform ? levelPlatform()->name() : "";
        r.longPlatform = levelLongPlatform ? levelLongPlatform()->name() : "";
        out_->push_back(r);
    }
    void process(double) override {}
    void physicsProcess(double) override {}
    void exitTree() override {}

private:
    // Belongs to the fixture, which destroys the list before the tree. Only ready writes through
    // this pointer, so a level that is freed later does not touch it.
    std::vector<RecordedLevel>* out_;
};

PackedScene namedScene(const std::string& name) {
    // The lambda holds its own copy of the name, because the scene is built long after the
    // caller's string is gone.
    return PackedScene(name, [name] { return std::make_unique<engine::Node>(name); });
}

// Puts a store and a parser into the tree but leaves the director to boot(), so a test can add
// more nodes ahead of it.
class Director : public ::testing::Test {
protected:
    Director() {
        userDir = fs::temp_directory_path() / ("tumblepaw_director_" + std::to_string(::getpid()));
        fs::remove_all(userDir);
        engine::resetServers();
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        root = tree.root();
        root->addChild(std::make_unique<pux::PUXVCSaves>());
        parser = root->addChild(std::make_unique<BeatmapParser>());
        // The maps are empty; the director tests need only the lists' sizes and addresses. With 8
        // maps a pack's valid numbers run from 0 to 7, and the test pack has only 0.
        parser->vanilla_beatmaps.resize(8);
        parser->hell_beatmaps.resize(8);
        parser->test_beatmaps.resize(1);
        for (int i = 0; i < 8; ++i) {
            // The ids must be there before boot(), as the director registers the records of every
            // track from them while it starts.
            parser->vanilla_ids.push_back("vanilla" + std::to_string(i));
            parser->hell_ids.push_back("hell" + std::to_string(i));
        }
    }
    ~Director() override {
        fs::remove_all(userDir);
        engine::resetServers();
    }

    // Replaces the scenes while the director is still outside the tree, then adds it, which runs
    // its boot. The tree owns the director; the pointer returned is only for looking at it.
    ResourceLoader* boot() {
        auto made = std::make_unique<ResourceLoader>("tests_words_for_a_save");
        // Stand-ins for the packs' scenes, named so the wiring can be read.
        for (const char* pack : {"VANILLA", "HELL"}) {
            const std::string p = pack;
            // Pointers to the director's own members, in the same order as kinds below, so that
            // one loop can fill all four scenes of a pack.
            PackedScene* scenes[] = {p == "HELL" ? &made->CLS_HELL_BACKGROUND : &made->CLS_VANILLA_BACKGROUND,
                                     p == "HELL" ? &made->CLS_HELL_ANTAGONIST : &made->CLS_VANILLA_ANTAGONIST,
                                     p == "HELL" ? &made->CLS_HELL_PLATFORM : &made->CLS_VANILLA_PLATFORM,
                                     p == "HELL" ? &made->CLS_HELL_LONGPLATFORM
                                                 : &made->CLS_VANILLA_LONGPLATFORM};
            const char* kinds[] = {"BACKGROUND", "ANTAGONIST", "PLATFORM", "LONGPLATFORM"};
            for (int i = 0; i < 4; ++i) {
                *scenes[i] = namedScene(p + "_" + kinds[i]);
            }
        }
        made->CLS_LEVEL_CONTROLLER = PackedScene("classes/level_controller/LevelController", [this] {
            return std::make_unique<RecordingLevel>(&levels);
        });
        return root->addChild(std::move(made));
    }

    BootScenes scenes;
    engine::LogCapture log;
    fs::path userDir;
    engine::SceneTree tree;
    engine::Node* root = nullptr;
    BeatmapParser* parser = nullptr;
    std::vector<RecordedLevel> levels;
};

TEST_F(Director, BootTurnsOffQuittingAndAccumulationAndSetsUpItsNodes) {
    ResourceLoader* loader = boot();
    EXPECT_FALSE(tree.isQuitOnCloseRequest());
    EXPECT_FALSE(tree.isQuitOnGoBack());
    EXPECT_FALSE(engine::servers().input.isUsingAccumulatedInput());
    ASSERT_NE(loader->tween, nullptr);
    EXPECT_EQ(loader->tween->getParent(), loader);
    ASSERT_NE(loader->screenAdjustment, nullptr);
    EXPECT_EQ(loader->screenAdjustment->getParent(), loader);
    ASSERT_TRUE(loader->advertisingService);
    EXPECT_EQ(loader->advertisingService->getParent(), root);

    // The store holds the 8 settings of the menus, the calm effects switch
    // and the two lanes' keys, the timing offset, the two timing feedback switches, 6 records for
    // each of the 16 tracks, and the stamp of the start-up's save.
    EXPECT_EQ(loader->saves().getDatabase().size(), 110u);
    // 8 + 1 + 2 + 1 + 2 makes 14 settings, and 6 records for 16 tracks make 96, together 110
    // entries. The dictionary has the stamp on top, so 111.
    EXPECT_EQ(loader->saves().getDictionary().size(), 111u);
    // hell7 is the last id the fixture added, so the records reach the end of the second pack.
    EXPECT_EQ(loader->saves().getKeyValue("hell7_accuracy_hd"), 0);

    // Neither a close request nor the back button ends the game.
    tree.pushInputEvent(engine::InputEvent::closeRequest());
    tree.pushInputEvent(engine::InputEvent::goBack());
    // A frame runs after the two events, so a quit put off until then would show as well.
    tree.iterate(1.0 / 60);
    EXPECT_FALSE(tree.isQuitting());
}

std::vector<std::string> childNames(const engine::Node* node) {
    std::vector<std::string> names;
    for (const engine::Node* child : node->getChildren()) {
        names.push_back(child->name());
    }
    return names;
}

TEST_F(Director, FirstLaunchPutsTheConsentScreenOverTheMenuBeforeTheFontsArePushed) {
    // Added before the boot, because the director pushes the fonts while it starts. SKIP leaves
    // out the manager's creation steps.
    root->addChild(std::make_unique<PUXFontManager>(PUXFontManager::CreationSteps::SKIP));
    ResourceLoader* loader = boot();
    // The children stand in the order they were added, so the consent screen comes after the menu.
    EXPECT_EQ(childNames(root),
              (std::vector<std::string>{"PUXVCSaves", "BeatmapParser", "PUXFontManager", "ResourceLoader",
                                        "AdvertisingService", "MainMenu", "ConsentScreen"}));
    ASSERT_TRUE(loader->mainMenu);
    EXPECT_EQ(loader->mainMenu->name(), "MainMenu");
    EXPECT_TRUE(loader->advertisingService->requests().empty());

    // The font push reaches both screens, so it ran after they were added.
    std::vector<std::string> pushedTo;
    // The manager logs an error for each screen it cannot give a font to. These lines serve as a
    // trace of which screens the push reached, and in what order.
    for (const std::string& line : log.lines()) {
        if (line.rfind("PUXFontManager: error pushing font to", 0) == 0) {
            pushedTo.push_back(line);
        }
    }
    ASSERT_EQ(pushedTo.size(), 2u);
    EXPECT_NE(pushedTo[0].find("MainMenu"), std::string::npos);
    EXPECT_NE(pushedTo[1].find("ConsentScreen"), std::string::npos);
}

TEST_F(Director, ALaterLaunchSetsThePrivacyFlagsInsteadOfAsking) {
    boot();
    root->getNode<pux::PUXVCSaves>("PUXVCSaves")->setKeyValue("age_consent_asked", true);
    // The change above is only in the store; this puts it into the file that the next run reads.
    root->getNode<ResourceLoader>("ResourceLoader")->saveNow();

    // The next run, in the same user folder.
    engine::SceneTree next;
    next.root()->addChild(std::make_unique<pux::PUXVCSaves>());
    log.clear();
    ResourceLoader* loader =
        next.root()->addChild(std::make_unique<ResourceLoader>("tests_words_for_a_save"));
    EXPECT_TRUE(log.contains("ResourceLoader: data consent found, confirmed age is 16"));
    EXPECT_FALSE(log.contains("ResourceLoader: asking for data consent and age confirmation"));
    EXPECT_EQ(childNames(next.root()),
              (std::vector<std::string>{"PUXVCSaves", "ResourceLoader", "AdvertisingService", "MainMenu"}));
    // The service is started last, after the privacy flags have been set.
    EXPECT_EQ(loader->advertisingService->requests().back(), "initialize");
}

TEST_F(Director, RecordKeysFollowThePacksInOrder) {
    // Works on the ids alone and needs no booted director. Each id gives six keys, its three
    // ratings and then its three accuracies, before the next id follows.
    const auto keys = ResourceLoader::recordKeys({"house", "ononfeatvarnhold"});
    EXPECT_EQ(keys,
              (std::vector<std::string>{"house_rating_ez", "house_rating_md", "house_rating_hd",
                                        "house_accuracy_ez", "house_accuracy_md", "house_accuracy_hd",
                                        "ononfeatvarnhold_rating_ez", "ononfeatvarnhold_rating_md",
                                        "ononfeatvarnhold_rating_hd", "ononfeatvarnhold_accuracy_ez",
                                        "ononfeatvarnhold_accuracy_md", "ononfeatvarnhold_accuracy_hd"}));
}

TEST_F(Director, CreateLevelWiresThePack) {
    struct Case {
        const char* pack;
        int map;
        int difficulty;
        const std::vector<BeatmapParser::Beatmap>* collection;
        const char* look; // the packs' scene names begin with it
    };
    ResourceLoader* loader = boot();
    // Changed after the boot, so the level can get 0.7 only if the director reads the store when
    // it builds a level.
    loader->saves().setKeyValue("scrollspeed", 0.7);
    // The test pack has its own list of maps but borrows the look of the vanilla pack.
    const Case cases[] = {{"vanilla", 3, 2, &parser->vanilla_beatmaps, "VANILLA"},
                          {"hell", 7, 0, &parser->hell_beatmaps, "HELL"},
                          {"test", 0, 0, &parser->test_beatmaps, "VANILLA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        levels.clear();
        loader->createLevel(c.pack, c.map, c.difficulty);
        // No frame has run since createLevel, so the level entered the tree within that call, and
        // just one did.
        ASSERT_EQ(levels.size(), 1u);
        const RecordedLevel& r = levels.front();
        EXPECT_EQ(r.scrollSpeed, 0.7);
        EXPECT_EQ(r.beatmapNumber, c.map);
        EXPECT_EQ(r.beatmapDifficulty, c.difficulty);
        EXPECT_EQ(r.contentName, c.pack);
        EXPECT_EQ(r.collection, c.collection);
        EXPECT_EQ(r.background, std::string(c.look) + "_BACKGROUND");
        EXPECT_EQ(r.antagonist, std::string(c.look) + "_ANTAGONIST");
        EXPECT_EQ(r.platform, std::string(c.look) + "_PLATFORM");
        EXPECT_EQ(r.longPlatform, std::string(c.look) + "_LONGPLATFORM");
        ASSERT_TRUE(loader->lvlController);
        // The level hangs beside the director under the root, not below it.
        EXPECT_EQ(loader->lvlController->getParent(), root);
    }
}

TEST_F(Director, ARestartKeepsTheOldLevelUntilTheEndOfTheFrame) {
    ResourceLoader* loader = boot();
    loader->createLevel("vanilla", 0, 0);
    // A NodeRef turns false once its node is freed, which is how the end of the test can ask about
    // the old level without touching it.
    const engine::NodeRef<engine::Node> first = loader->lvlController;
    loader->createLevel("vanilla", 0, 0);
    const engine::NodeRef<engine::Node> second = loader->lvlController;
    EXPECT_TRUE(first);
    EXPECT_TRUE(first->isQueuedForDeletion());
    EXPECT_FALSE(second == first);
    // The new level keeps the scene's name: its log lines start with it.
    EXPECT_EQ(second->name(), "LevelController");
    // Both levels are under the root until the frame ends, so the old one has to give up its name.
    EXPECT_NE(first->name(), second->name());
    // This frame carries out the deletion that was queued; up to here the old level could still be
    // used.
    tree.iterate(1.0 / 60);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(loader->lvlController.get(), second.get());
}

TEST_F(Director, ALevelThatCannotBeBuiltLeavesTheCurrentOne) {
    ResourceLoader* loader = boot();
    loader->createLevel("hell", 1, 1);
    const engine::NodeRef<engine::Node> running = loader->lvlController;
    // An unknown pack, map 8 where the last is 7, a negative map, and difficulty 3 where the
    // highest is 2.
    for (auto [pack, map, difficulty] :
         {std::tuple{"space", 0, 0}, {"hell", 8, 0}, {"vanilla", -1, 0}, {"vanilla", 0, 3}}) {
        SCOPED_TRACE(pack);
        loader->createLevel(pack, map, difficulty);
        // The request is turned down before anything is taken apart: the reference is the same and
        // no deletion is queued.
        EXPECT_EQ(loader->lvlController.get(), running.get());
        EXPECT_FALSE(running->isQueuedForDeletion());
    }
    // The one entry is the level built at the start, so none of the four attempts got a level into
    // the tree.
    EXPECT_EQ(levels.size(), 1u);
}

TEST_F(Director, CreateLevelAfterTheMenuReturnFreesNothing) {
    ResourceLoader* loader = boot();
    loader->createLevel("vanilla", 0, 0);
    const engine::NodeRef<engine::Node> left = loader->lvlController;
    loader->lvlController = nullptr; // the level went back to the menu and keeps running its close
    loader->createLevel("vanilla", 1, 0);
    // With the reference cleared, the director has no old level to queue, so the one that is still
    // closing is left to itself.
    EXPECT_FALSE(left->isQueuedForDeletion());
}

} // namespace
