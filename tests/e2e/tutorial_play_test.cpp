// A new player's first road through the real game on the packaged content:
// Play on the main menu starts the tutorial, every dialog is confirmed by a
// press on its button, autoplay plays the lanes, the win screen stores that
// the tutorial is passed, its Menu leads to the choice of worlds, and from
// then on Play - in this run and in the next launch - only slides there.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "e2e/support/game_session.h"
#include "e2e/support/program_run.h"
#include "engine/scene/audio_stream_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tumblepaw {
namespace {

using testing::Dialogs;
using testing::ProgramRun;

class TutorialPlay : public testing::GameSession {
protected:
    TutorialPlay() : GameSession("tutorial_play") {}
};

TEST_F(TutorialPlay, PlayedThroughItsDialogsWithAutoplayItIsPassedAndPlayThenOnlyChoosesAWorld) {
    if (!haveTutorialContent()) {
        GTEST_SKIP() << "no packaged content";
    }
    // The consent question has been answered before.
    GameStart start;
    start.autoplay = true;
    launchReturning(start, {"age_consent_asked"});
    ASSERT_FALSE(store()->getBoolValue("passed_tutorial", true));

    tap(menu->getNode<engine::Control>("Main/BtnPlay"));
    auto* tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(menu->visible);

    engine::Control* toMenu = waitForEndButton(tutorial, Dialogs::Confirm);
    ASSERT_NE(toMenu, nullptr) << "no win screen";
    EXPECT_EQ(dialogsConfirmed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(log.contains("TutorialController: level ended with win, 100% accuracy and 3 star rating"));
    EXPECT_TRUE(store()->getBoolValue("passed_tutorial", false));
    settle();
    tap(toMenu);
    settle();
    EXPECT_EQ(director->lvlController.get(), nullptr);
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(menu->currentScreen, "choose_content");

    tap(menu->getNode<engine::Control>("ChooseContent/BtnBack"));
    settle();
    ASSERT_EQ(menu->currentScreen, "main");
    tap(menu->getNode<engine::Control>("Main/BtnPlay"));
    settle();
    EXPECT_EQ(director->lvlController.get(), nullptr);
    EXPECT_EQ(menu->currentScreen, "choose_content");

    // The next launch reads it from the save file.
    launch({});
    tap(menu->getNode<engine::Control>("Main/BtnPlay"));
    settle();
    EXPECT_EQ(director->lvlController.get(), nullptr);
    EXPECT_EQ(menu->currentScreen, "choose_content");
}

TEST_F(TutorialPlay, TutorialOptionCreatesTheTutorialAfterTheBootAndItsWinIsSaved) {
    if (!haveTutorialContent()) {
        GTEST_SKIP() << "no packaged content";
    }
    // In this process: the consent answered, and the start --tutorial asks for.
    GameStart start;
    start.tutorial = true;
    launchReturning(start, {"age_consent_asked"});
    EXPECT_NE(dynamic_cast<TutorialController*>(director->lvlController.get()), nullptr);
    EXPECT_FALSE(menu->visible);
    EXPECT_TRUE(menu->bgMusic()->isStreamPaused());
    tree.reset();

    // The binary, its dialogs' button pressed four times a second while the
    // stops come, autoplay on the lanes.
    const std::filesystem::path scratch = userDir / "run";
    std::filesystem::create_directories(scratch);
    std::ofstream script(scratch / "taps.txt");
    for (double t = 7; t < 45; t += 0.25) {
        script << t << " tap 540 1090\n";
    }
    script.close();
    // The binary keeps this test's save folder, where the consent is answered.
    const std::string user = "--headless --user-dir '" + userDir.string() + "' ";
    const ProgramRun run = testing::runProgram(user + "--tutorial --autoplay --seconds 155 --input '" +
                                                   (scratch / "taps.txt").string() + "'",
                                               scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.printed("TutorialController: level ended with win, 100% accuracy and 3 star rating"))
        << run.outText();
    const ProgramRun save = testing::runProgram(user + "--dump-save", scratch);
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_NE(save.outText().find("\"passed_tutorial\":true"), std::string::npos);
}

} // namespace
} // namespace tumblepaw
