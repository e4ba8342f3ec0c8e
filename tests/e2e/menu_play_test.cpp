// A player's road through the real game on the packaged content: the splash,
// the main menu, a world, a track, Hard, Play, the level played by autoplay
// to its win screen, Menu, and the level details with the new records. Every
// step is a press at a control's place on the screen, through the tree.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/gui/gui.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace tumblepaw {
namespace {

class MenuPlay : public ::testing::Test {
protected:
    MenuPlay() {
        userDir =
            std::filesystem::temp_directory_path() / ("tumblepaw_menu_play_" + std::to_string(::getpid()));
        std::filesystem::remove_all(userDir);
    }
    ~MenuPlay() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

    // One launch of the game, up to the main menu.
    void launch(const GameStart& start) {
        tree.reset();
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        tree = std::make_unique<engine::SceneTree>();
        startGame(*tree, start);
        // The splash's two fades, then the director's boot.
        for (int i = 0; i < 60 * 8 && findMainMenu(tree->root()) == nullptr; ++i) {
            frame();
        }
        frame();
        menu = findMainMenu(tree->root());
        ASSERT_NE(menu, nullptr);
        director = tree->root()->getNode<ResourceLoader>(ResourceLoader::NODE_NAME);
    }

    void frame() { tree->iterate(1.0 / 60); }
    void settle() {
        for (int i = 0; i < 45; ++i) {
            frame();
        }
    }
    void tap(const engine::Control* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisibleInTree()) << control->getPath();
        const engine::Rect2 r = control->getGlobalRect();
        const engine::Vector2 at = r.position + r.size / 2.0f;
        // What a finger there would press is the control itself (or a part of it).
        const engine::Control* hit = engine::GuiInput::controlAt(*tree, at);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit)) << control->getPath();
        tree->pushInputEvent(engine::InputEvent::pointerDown(at));
        frame();
        tree->pushInputEvent(engine::InputEvent::pointerUp(at));
        frame();
    }
    void tapAndSettle(const engine::Control* control) {
        tap(control);
        settle();
    }

    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    MainMenu* menu = nullptr;
    ResourceLoader* director = nullptr;
    engine::LogCapture log;
};

TEST_F(MenuPlay, AWonHardLevelComesBackToItsDetailsWithTheNewRecords) {
    // A first launch answers the questions a returning player has answered.
    launch({});
    auto* store = tree->root()->getNode<pux::PUXVCSaves>("PUXVCSaves");
    store->setKeyValue("age_consent_asked", true);
    store->setKeyValue("passed_tutorial", true);
    director->saveNow();

    GameStart start;
    start.autoplay = true;
    launch(start);
    store = tree->root()->getNode<pux::PUXVCSaves>("PUXVCSaves");
    ASSERT_EQ(menu->currentScreen, "main");
    ASSERT_TRUE(menu->bgMusic()->isPlaying());

    tapAndSettle(menu->getNode<engine::Control>("Main/BtnPlay"));
    ASSERT_EQ(menu->currentScreen, "choose_content");
    tapAndSettle(menu->getNode<engine::Control>("ChooseContent/BtnWrld1"));
    ASSERT_EQ(menu->currentScreen, "level_list");

    const BeatmapParser* parser = findBeatmapParser(tree->root());
    LevelButton* house = nullptr;
    for (engine::Node* child : menu->levelBox()->getChildren()) {
        auto* button = dynamic_cast<LevelButton*>(child);
        if (button != nullptr && button->track_name == "House") {
            house = button;
        }
    }
    ASSERT_NE(house, nullptr);
    const int number = house->levelnum;
    const std::string id = parser->vanilla_ids[number - 1];
    tapAndSettle(house);
    ASSERT_EQ(menu->currentScreen, "level_details");
    EXPECT_EQ(menu->difficultyButton(2)->getNode<engine::Label>("Accuracy")->getText(), "0%");

    tapAndSettle(menu->difficultyButton(2));
    ASSERT_EQ(menu->selectedDiff, 2);
    tap(menu->getNode<engine::Control>("LevelDetails/BtnPlay"));
    auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->beatmapNumber, number - 1);
    EXPECT_EQ(level->beatmapDifficulty, 2);
    EXPECT_FALSE(menu->visible);
    EXPECT_TRUE(menu->bgMusic()->isStreamPaused());

    // Autoplay to the win screen and its Menu button.
    engine::Control* toMenu = nullptr;
    const double limit = 60.0 * 60 * 4;
    for (int i = 0; i < limit && toMenu == nullptr; ++i) {
        frame();
        if (engine::Node* end = level->findNode("EndScreen")) {
            auto* button = dynamic_cast<engine::Control*>(end->findNode("BtnMenu"));
            if (button != nullptr && button->isVisibleInTree()) {
                toMenu = button;
            }
        }
    }
    ASSERT_NE(toMenu, nullptr) << "no win screen";
    settle();
    EXPECT_EQ(store->getNumberValue(id + "_accuracy_hd"), 1);
    tap(toMenu);
    frame();

    // Back on the details of that track, Hard still chosen, the new records
    // shown and the track playing from its start.
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(menu->currentScreen, "level_details");
    EXPECT_EQ(menu->selectedDiff, 2);
    engine::Button* hard = menu->difficultyButton(2);
    EXPECT_TRUE(hard->getNode<engine::Node2D>("Selector")->visible);
    EXPECT_FLOAT_EQ(hard->getSize().x, MainMenu::DIFFICULTY_WIDTH_CHOSEN);
    EXPECT_EQ(hard->getNode<engine::Label>("Accuracy")->getText(), "100%");
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        EXPECT_FLOAT_EQ(hard->getNode<engine::Node2D>(star)->modulate.a, 1.0f) << star;
    }
    EXPECT_EQ(menu->difficultyButton(0)->getNode<engine::Label>("Accuracy")->getText(), "0%");
    EXPECT_EQ(menu->bgMusic()->stream().get(), parser->vanilla_beatmaps[number - 1].mp3.get());
    EXPECT_FALSE(menu->bgMusic()->isStreamPaused());
    EXPECT_LT(menu->bgMusic()->getPlaybackPosition(), 0.2);
    EXPECT_TRUE(log.contains("MainMenu: preparing stats for vanilla level " + std::to_string(number)));

    // The menu answers presses again once the level has gone.
    settle();
    EXPECT_FALSE(director->lvlController);
    tapAndSettle(menu->getNode<engine::Control>("LevelDetails/BtnBack"));
    EXPECT_EQ(menu->currentScreen, "level_list");
}

} // namespace
} // namespace tumblepaw
