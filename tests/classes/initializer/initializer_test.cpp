// The splash: the loading starts exactly once, past the middle of the first
// fade; the images follow the curve; the hand-over adds one director and
// frees the splash.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/initializer_scene.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tumblepaw {
namespace {

class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        // An empty data folder: the loading has nothing to find, which is
        // all these tests need of it.
        dataDir = std::filesystem::temp_directory_path() / "splash_test_data";
        std::filesystem::create_directories(dataDir);
        engine::servers().storage.setDataDir(dataDir);
        userDir = std::filesystem::temp_directory_path() /
                  ("splash_test_user_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(userDir);
        engine::servers().storage.setUserDir(userDir);
        tree = std::make_unique<engine::SceneTree>();
        parser = tree->root()->addChild(std::make_unique<BeatmapParser>());
        tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
    }
    ~SplashTest() override {
        tree.reset();
        std::filesystem::remove_all(userDir);
        engine::resetServers();
    }

    Initializer* addSplash() { return tree->root()->addChild(buildInitializerScene()); }

    std::filesystem::path dataDir;
    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    BeatmapParser* parser = nullptr;
    engine::LogCapture log;
};

TEST_F(SplashTest, LoadingStartsOnceOnTheFirstUpdatePastHalfTheFirstFade) {
    Initializer* splash = addSplash();
    // Updates of 0.25 s: the timers they see are 0, 0.25, ..., 1.25, 1.5.
    for (int update = 0; update < 6; ++update) {
        tree->iterate(0.25);
        EXPECT_EQ(parser->loadCount(), 0) << "update with timer " << update * 0.25;
    }
    tree->iterate(0.25); // timer 1.5
    EXPECT_EQ(parser->loadCount(), 1);
    EXPECT_TRUE(splash->load_oneshot);
    for (int update = 0; update < 12; ++update) {
        tree->iterate(0.25);
    }
    EXPECT_EQ(parser->loadCount(), 1);
}

TEST_F(SplashTest, TheSecondFadeNeverStartsTheLoading) {
    Initializer* splash = addSplash();
    splash->step = 1;
    splash->timer = 1.3;
    tree->iterate(0.1);
    EXPECT_EQ(parser->loadCount(), 0);
    EXPECT_EQ(splash->step, 1);
}

TEST_F(SplashTest, ImagesFollowTheCurveOneAfterTheOther) {
    Initializer* splash = addSplash();
    auto* logo = splash->getNode<engine::Node2D>("Logo");
    auto* note = splash->getNode<engine::Node2D>("SoundNote");
    EXPECT_FLOAT_EQ(logo->position.x, tree->viewportSize().x / 2);
    EXPECT_FLOAT_EQ(note->position.y, tree->viewportSize().y / 2);
    for (int i = 0; i < 5; ++i) {
        tree->iterate(0.25); // the last update samples timer 1.0
    }
    EXPECT_FLOAT_EQ(logo->modulate.a, static_cast<float>(splash->curve.sample(1.0 / 2.5)));
    EXPECT_GT(logo->modulate.a, 0.9f);
    EXPECT_FLOAT_EQ(note->modulate.a, 0.0f);
    while (splash->step == 0) {
        tree->iterate(0.25);
    }
    // The update that ended step 0 already counted 0.25 s into step 1.
    tree->iterate(0.5);
    EXPECT_FLOAT_EQ(note->modulate.a, static_cast<float>(splash->curve.sample(0.25 / 2.5)));
}

TEST_F(SplashTest, HandsOverToOneDirectorAndFreesItself) {
    Initializer* splash = addSplash();
    int handOvers = 0;
    splash->afterHandOver = [&handOvers](ResourceLoader&) { ++handOvers; };
    engine::NodeRef<Initializer> ref = splash;
    for (int i = 0; i < 80 && ref; ++i) {
        tree->iterate(0.1);
    }
    EXPECT_FALSE(ref);
    EXPECT_NE(tree->root()->getNodeOrNull<ResourceLoader>("ResourceLoader"), nullptr);
    EXPECT_EQ(handOvers, 1);
    // The boot found the lists complete: loaded before it.
    EXPECT_EQ(parser->loadCount(), 1);

    // A second splash never makes a second director.
    Initializer* again = addSplash();
    again->step = 2;
    again->afterHandOver = [&handOvers](ResourceLoader&) { ++handOvers; };
    tree->iterate(0.1);
    int directors = 0;
    for (engine::Node* child : tree->root()->getChildren()) {
        directors += dynamic_cast<ResourceLoader*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(directors, 1);
    EXPECT_EQ(handOvers, 1);
}

} // namespace
} // namespace tumblepaw
