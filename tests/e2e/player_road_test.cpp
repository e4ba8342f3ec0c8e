// A new player's whole road through the real game on the packaged content,
// every step a press at a control's place on the screen: the first launch's
// consent question, Play starting the tutorial, its dialogs confirmed, its
// win, a world, a track on Easy won, Menu back to its details with the new
// records; then the settings changed (scroll speed, music volume, language)
// and the program started again over the same user folder, which keeps
// every answer, record and setting and asks nothing twice.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/consent_screen/consent_screen.h"
#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "classes/tutorial_controller/tutorial_dialog.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/gui/gui.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/option_button.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tumblepaw {
namespace {

class PlayerRoad : public ::testing::Test {
protected:
    PlayerRoad() {
        userDir =
            std::filesystem::temp_directory_path() / ("tumblepaw_player_road_" + std::to_string(::getpid()));
        std::filesystem::remove_all(userDir);
    }
    ~PlayerRoad() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

    // One start of the program, up to the main menu after the splash. The
    // system locale is English; the save decides the rest.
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
    void settle(int frames = 45) {
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    }
    // A finger down and up at `at`, which must land on `control`.
    void tapAt(const engine::Control* control, engine::Vector2 at) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisibleInTree()) << control->getPath();
        const engine::Control* hit = engine::GuiInput::controlAt(*tree, at);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit)) << control->getPath();
        tree->pushInputEvent(engine::InputEvent::pointerDown(at));
        frame();
        tree->pushInputEvent(engine::InputEvent::pointerUp(at));
        frame();
    }
    void tap(const engine::Control* control) {
        ASSERT_NE(control, nullptr);
        const engine::Rect2 r = control->getGlobalRect();
        tapAt(control, r.position + r.size / 2.0f);
    }
    void tapAndSettle(const engine::Control* control) {
        tap(control);
        settle();
    }
    // A tap at a fraction of a slider's width from its left end.
    void tapSlider(const engine::HSlider* slider, float fraction) {
        ASSERT_NE(slider, nullptr);
        const engine::Rect2 r = slider->getGlobalRect();
        tapAt(slider, {r.position.x + r.size.x * fraction, r.position.y + r.size.y / 2.0f});
    }
    // Frames until `button` of the level's end screen shows (nullptr: never).
    engine::Control* waitForEndButton(LevelController* level, bool dialogs) {
        for (int i = 0; i < 60 * 60 * 5; ++i) {
            frame();
            if (dialogs) {
                auto* tutorial = static_cast<TutorialController*>(level);
                for (int n = 1; n <= 9; ++n) {
                    auto* dialog = dynamic_cast<TutorialDialog*>(tutorial->dialog(n));
                    if (dialog != nullptr && dialog->isVisibleInTree() && dialog->fadedfor < 0) {
                        tap(dialog->getNode<engine::Control>("Button"));
                        ++dialogsConfirmed;
                    }
                }
            }
            auto* button = level->getNodeOrNull<engine::Control>(LevelController::ScreenPaths::END_BTN_MENU);
            if (level->winScreenDraws > 0 && button != nullptr && button->isVisibleInTree()) {
                return button;
            }
        }
        return nullptr;
    }
    pux::PUXVCSaves* store() const { return tree->root()->getNode<pux::PUXVCSaves>("PUXVCSaves"); }
    ConsentScreen* consent() const {
        return dynamic_cast<ConsentScreen*>(tree->root()->findNode(ConsentScreen::NODE_NAME));
    }
    LevelButton* levelButton(int number) const {
        for (engine::Node* child : menu->levelBox()->getChildren()) {
            auto* button = dynamic_cast<LevelButton*>(child);
            if (button != nullptr && button->levelnum == number) {
                return button;
            }
        }
        return nullptr;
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

    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    MainMenu* menu = nullptr;
    ResourceLoader* director = nullptr;
    int dialogsConfirmed = 0;
    engine::LogCapture log;
};

TEST_F(PlayerRoad, FirstLaunchToAWonTrackThenARestartKeepsEveryRecordAndSetting) {
    if (!std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) / "beats/tutorial/101/trk.mp3")) {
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
    engine::Control* toMenu = waitForEndButton(tutorial, true);
    ASSERT_NE(toMenu, nullptr) << "the tutorial never showed its win screen";
    EXPECT_EQ(dialogsConfirmed, 9);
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
    toMenu = waitForEndButton(level, false);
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
    std::filesystem::create_directories(dir / "user");
    const std::string command = std::string("'") + TUMBLEPAW_BINARY + "' --headless --user-dir '" +
                                (dir / "user").string() + "' --data-dir '" + (dir / "no_such_data").string() +
                                "' --seconds 6 >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream err(dir / "err");
    std::stringstream text;
    text << err.rdbuf();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << text.str();
    EXPECT_NE(text.str().find("no_such_data"), std::string::npos) << text.str();
}
