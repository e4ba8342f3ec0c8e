// A player's road through the real game on the packaged content: the splash,
// the main menu, a world, a track, Hard, Play, the level played by autoplay
// to its win screen, Menu, and the level details with the new records. Every
// step is a press at a control's place on the screen, through the tree.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "e2e/support/game_session.h"
#include "engine/gui/gui.h"
#include "engine/scene/audio_stream_player.h"

#include <gtest/gtest.h>

#include <string>

namespace tumblepaw {
namespace {

class MenuPlay : public testing::GameSession {
protected:
    MenuPlay() : GameSession("menu_play") {}
};

TEST_F(MenuPlay, AWonHardLevelComesBackToItsDetailsWithTheNewRecords) {
    // A first launch answers the questions a returning player has answered.
    GameStart start;
    start.autoplay = true;
    launchReturning(start, {"age_consent_asked", "passed_tutorial"});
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
    engine::Control* toMenu = waitForEndButton(level, testing::Dialogs::Leave);
    ASSERT_NE(toMenu, nullptr) << "no win screen";
    settle();
    EXPECT_EQ(store()->getNumberValue(id + "_accuracy_hd"), 1);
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
