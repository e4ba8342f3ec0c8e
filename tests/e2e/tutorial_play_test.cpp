// A new player's first road through the real game on the packaged content:
// Play on the main menu starts the tutorial, every dialog is confirmed by a
// press on its button, autoplay plays the lanes, the win screen stores that
// the tutorial is passed, its Menu leads to the choice of worlds, and from
// then on Play - in this run and in the next launch - only slides there.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "classes/main_menu/main_menu.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "classes/tutorial_controller/tutorial_dialog.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/gui/gui.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tumblepaw {
namespace {

class TutorialPlay : public ::testing::Test {
protected:
    TutorialPlay() {
        userDir = std::filesystem::temp_directory_path() /
                  ("tumblepaw_tutorial_play_" + std::to_string(::getpid()));
        std::filesystem::remove_all(userDir);
    }
    ~TutorialPlay() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

    void launch(const GameStart& start) {
        tree.reset();
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        tree = std::make_unique<engine::SceneTree>();
        startGame(*tree, start);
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
        // A finger there presses this very control.
        const engine::Control* hit = engine::GuiInput::controlAt(*tree, at);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit)) << control->getPath();
        tree->pushInputEvent(engine::InputEvent::pointerDown(at));
        frame();
        tree->pushInputEvent(engine::InputEvent::pointerUp(at));
        frame();
    }
    pux::PUXVCSaves* store() const { return tree->root()->getNode<pux::PUXVCSaves>("PUXVCSaves"); }

    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    MainMenu* menu = nullptr;
    ResourceLoader* director = nullptr;
    engine::LogCapture log;
};

TEST_F(TutorialPlay, PlayedThroughItsDialogsWithAutoplayItIsPassedAndPlayThenOnlyChoosesAWorld) {
    if (!std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) / "beats/tutorial/101/trk.mp3")) {
        GTEST_SKIP() << "no packaged content";
    }
    // The consent question has been answered before.
    launch({});
    store()->setKeyValue("age_consent_asked", true);
    director->saveNow();
    GameStart start;
    start.autoplay = true;
    launch(start);
    ASSERT_FALSE(store()->getBoolValue("passed_tutorial", true));

    tap(menu->getNode<engine::Control>("Main/BtnPlay"));
    auto* tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(menu->visible);

    std::vector<int> confirmed;
    engine::Control* toMenu = nullptr;
    for (int i = 0; i < 60 * 60 * 4 && toMenu == nullptr; ++i) {
        frame();
        for (int n = 1; n <= 9; ++n) {
            auto* dialog = dynamic_cast<TutorialDialog*>(tutorial->dialog(n));
            if (dialog != nullptr && dialog->isVisibleInTree() && dialog->fadedfor < 0) {
                tap(dialog->getNode<engine::Control>("Button"));
                confirmed.push_back(n);
            }
        }
        auto* button = tutorial->getNodeOrNull<engine::Control>(LevelController::ScreenPaths::END_BTN_MENU);
        if (tutorial->winScreenDraws > 0 && button != nullptr && button->isVisibleInTree()) {
            toMenu = button;
        }
    }
    ASSERT_NE(toMenu, nullptr) << "no win screen";
    EXPECT_EQ(confirmed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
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

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real binary, headless, on the save folder `user`; its output goes to
// `scratch`. The arguments are fixed strings of this test, quoted for the shell.
int runProgram(const std::filesystem::path& user, const std::filesystem::path& scratch,
               const std::string& args) {
    const std::string command = std::string("'") + TUMBLEPAW_BINARY + "' --headless --user-dir '" +
                                user.string() + "' " + args + " >'" + (scratch / "out").string() + "' 2>'" +
                                (scratch / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TutorialPlay, TutorialOptionCreatesTheTutorialAfterTheBootAndItsWinIsSaved) {
    if (!std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) / "beats/tutorial/101/trk.mp3")) {
        GTEST_SKIP() << "no packaged content";
    }
    // In this process: the consent answered, and the start --tutorial asks for.
    launch({});
    store()->setKeyValue("age_consent_asked", true);
    director->saveNow();
    GameStart start;
    start.tutorial = true;
    launch(start);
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
    ASSERT_EQ(
        runProgram(userDir, scratch,
                   "--tutorial --autoplay --seconds 155 --input '" + (scratch / "taps.txt").string() + "'"),
        0)
        << readAll(scratch / "err");
    const std::string out = readAll(scratch / "out");
    EXPECT_NE(out.find("TutorialController: level ended with win, 100% accuracy and 3 star rating\n"),
              std::string::npos)
        << out;
    ASSERT_EQ(runProgram(userDir, scratch, "--dump-save"), 0);
    EXPECT_NE(readAll(scratch / "out").find("\"passed_tutorial\":true"), std::string::npos);
}

} // namespace
} // namespace tumblepaw
