// A new player's whole road through the real game on the packaged content,
// every step a press at a control's place on the screen: the first launch's
// consent question, Play starting the tutorial, its dialogs confirmed, its
// win, a world, a track on Easy won, Menu back to its details with the new
// records; then the settings changed (scroll speed, music volume, language)
// and the program started again over the same user folder, which keeps
// every answer, record and setting and asks nothing twice.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/consent_screen/consent_screen.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "e2e/support/game_session.h"
#include "e2e/support/program_run.h"
#include "engine/gui/gui.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/option_button.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace tumblepaw {
namespace {

using testing::Dialogs;

class PlayerRoad : public testing::GameSession {
protected:
    PlayerRoad() : GameSession("player_road") {}

    // A tap at a fraction of a slider's width from its left end.
    void tapSlider(const engine::HSlider* slider, float fraction) {
        ASSERT_NE(slider, nullptr);
        const engine::Rect2 r = slider->getGlobalRect();
        tapAt(slider, {r.position.x + r.size.x * fraction, r.position.y + r.size.y / 2.0f});
    }
    ConsentScreen* consent() const {
        return dynamic_cast<ConsentScreen*>(tree->root()->findNode(ConsentScreen::NODE_NAME));
    }
    // From the main screen to the details of vanilla track `number`.
    void openVanillaDetails(int number) {
        tapAndSettle(menu->getNode<engine::Control>("Main/BtnPlay"));
        ASSERT_EQ(menu->currentScreen, "choose_content");
        tapAndSettle(menu->getNode<engine::Control>("ChooseContent/BtnWrld1"));
        ASSERT_EQ(menu->currentScreen, "level_list");
        tapAndSettle(levelButton(number));
        ASSERT_EQ(menu->currentScreen, "level_details");
    }
};

TEST_F(PlayerRoad, FirstLaunchToAWonTrackThenARestartKeepsEveryRecordAndSetting) {
    if (!haveTutorialContent()) {
        GTEST_SKIP() << "no packaged content";
    }
    GameStart autoplay;
    autoplay.autoplay = true;
    launch(autoplay);
    EXPECT_TRUE(log.contains("ResourceLoader: asking for data consent and age confirmation"));

    // The consent card: the oldest age at the slider's right end, Confirm.
    ConsentScreen* card = consent();
    ASSERT_NE(card, nullptr);
    tapSlider(card->ageSlider(), 0.999f);
    tap(card->confirmButton());
    EXPECT_TRUE(store()->getBoolValue("age_consent_asked", false));
    const double oldest = card->ageSlider()->getMax();
    EXPECT_EQ(store()->getNumberValue("user_age", 0), oldest);
    settle(60 * 2);
    EXPECT_EQ(consent(), nullptr) << "the consent screen stays after its fades";

    // Play on a first launch is the tutorial, its dialogs confirmed by presses.
    tap(menu->getNode<engine::Control>("Main/BtnPlay"));
    auto* tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
    ASSERT_NE(tutorial, nullptr);
    engine::Control* toMenu = waitForEndButton(tutorial, Dialogs::Confirm);
    ASSERT_NE(toMenu, nullptr) << "the tutorial never showed its win screen";
    EXPECT_EQ(dialogsConfirmed.size(), 9u);
    EXPECT_TRUE(store()->getBoolValue("passed_tutorial", false));
    settle();
    tapAndSettle(toMenu);
    ASSERT_EQ(menu->currentScreen, "choose_content");

    // The first vanilla track on Easy, won by autoplay, and back to its details.
    tapAndSettle(menu->getNode<engine::Control>("ChooseContent/BtnWrld1"));
    ASSERT_EQ(menu->currentScreen, "level_list");
    tapAndSettle(levelButton(1));
    ASSERT_EQ(menu->currentScreen, "level_details");
    const std::string id = findBeatmapParser(tree->root())->vanilla_ids[0];
    tapAndSettle(menu->difficultyButton(0));
    tap(menu->getNode<engine::Control>("LevelDetails/BtnPlay"));
    auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->beatmapNumber, 0);
    EXPECT_EQ(level->beatmapDifficulty, 0);
    toMenu = waitForEndButton(level, Dialogs::Leave);
    ASSERT_NE(toMenu, nullptr) << "the track never showed its win screen";
    settle();
    tap(toMenu);
    frame();
    EXPECT_EQ(menu->currentScreen, "level_details");
    EXPECT_EQ(menu->difficultyButton(0)->getNode<engine::Label>("Accuracy")->getText(), "100%");
    EXPECT_EQ(store()->getNumberValue(id + "_accuracy_ez", 0), 1);
    EXPECT_EQ(store()->getNumberValue(id + "_rating_ez", 0), 3);
    settle();

    // Settings: a slower scroll speed, a quieter music, then Russian.
    tapAndSettle(menu->getNode<engine::Control>("LevelDetails/BtnBack"));
    tapAndSettle(menu->getNode<engine::Control>("LevelList/BtnBack"));
    tapAndSettle(menu->getNode<engine::Control>("ChooseContent/BtnBack"));
    ASSERT_EQ(menu->currentScreen, "main");
    tapAndSettle(menu->getNode<engine::Control>("Main/BtnSettings"));
    ASSERT_EQ(menu->currentScreen, "settings");
    engine::HSlider* speed = menu->slider("ScrollSpeedSlider");
    engine::HSlider* music = menu->slider("BGMSlider");
    const double speedBefore = speed->getValue();
    tapSlider(speed, 0.1f);
    tapSlider(music, 0.3f);
    const double speedChosen = speed->getValue();
    const double musicChosen = music->getValue();
    EXPECT_NE(speedChosen, speedBefore);
    EXPECT_NEAR(store()->getNumberValue("scrollspeed", -1), speedChosen, 1e-9);
    tapAndSettle(menu->getNode<engine::Control>("Settings/BtnBack"));
    engine::OptionButton* language = menu->languageSelector();
    tap(language);
    ASSERT_TRUE(language->isPopupOpen());
    language->chooseItem(2);
    settle();
    EXPECT_EQ(engine::servers().translation.getLocale(), "ru_RU");
    const std::string playText = menu->getNode<engine::Button>("Main/BtnPlay")->getText();

    // The program again, over the same folder, without autoplay.
    log.clear();
    launch({});
    EXPECT_FALSE(log.contains("ResourceLoader: asking for data consent and age confirmation"));
    EXPECT_EQ(consent(), nullptr);
    EXPECT_EQ(engine::servers().translation.getLocale(), "ru_RU");
    EXPECT_EQ(menu->getNode<engine::Button>("Main/BtnPlay")->getText(), playText);
    EXPECT_EQ(menu->languageSelector()->getSelected(), 2);
    EXPECT_NEAR(store()->getNumberValue("scrollspeed", -1), speedChosen, 1e-9);
    EXPECT_NEAR(store()->getNumberValue("bgm_volume", -1), musicChosen, 1e-9);
    EXPECT_NEAR(menu->slider("ScrollSpeedSlider")->getValue(), speedChosen, 1e-9);
    EXPECT_NEAR(menu->slider("BGMSlider")->getValue(), musicChosen, 1e-9);
    EXPECT_EQ(store()->getNumberValue("user_age", 0), oldest);
    openVanillaDetails(1);
    EXPECT_EQ(director->lvlController.get(), nullptr) << "Play started the tutorial again";
    EXPECT_EQ(menu->difficultyButton(0)->getNode<engine::Label>("Accuracy")->getText(), "100%");
    EXPECT_EQ(menu->difficultyButton(1)->getNode<engine::Label>("Accuracy")->getText(), "0%");
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        EXPECT_FLOAT_EQ(menu->difficultyButton(0)->getNode<engine::Node2D>(star)->modulate.a, 1.0f) << star;
    }
    // A level made now takes the chosen scroll speed.
    tapAndSettle(menu->difficultyButton(0));
    tap(menu->getNode<engine::Control>("LevelDetails/BtnPlay"));
    level = dynamic_cast<LevelController*>(director->lvlController.get());
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->scrollSpeed, speedChosen, 1e-9);
}

} // namespace
} // namespace tumblepaw

// A newcomer who points the program at a wrong data folder (or runs a binary
// whose build has no content yet) is told so on standard error and the
// program stops with a failure, rather than running without tracks, fonts
// or pictures.
TEST(PlayerRoadStart, AMissingDataFolderIsSaidOnStderrWithAFailingExit) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tumblepaw_player_road_data_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const tumblepaw::testing::ProgramRun run = tumblepaw::testing::runHeadless(
        "--data-dir '" + (dir / "no_such_data").string() + "' --seconds 6", dir);
    std::filesystem::remove_all(dir);
    ASSERT_GE(run.exitCode, 0) << "the program did not exit by itself";
    EXPECT_NE(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("no_such_data"), std::string::npos) << run.err;
}
