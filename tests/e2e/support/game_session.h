#pragma once
// A whole game started in this process the way the program starts it, on
// the headless servers and the packaged content, with a save folder of its
// own: the splash, the director's boot and the main menu. The end-to-end
// tests drive it as a player would, by pressing controls at their places on
// the screen through the tree. A test may launch it again over the same
// save folder, as a player starts the program a second time.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "classes/level_controller/level_controller.h"
#include "classes/main_menu/main_menu.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "classes/tutorial_controller/tutorial_dialog.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tumblepaw::testing {

// Whether waiting for a level's end also confirms the tutorial's dialogs.
enum class Dialogs { Leave, Confirm };

class GameSession : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // The save folder is named after `name` and the process, so suites run
    // side by side never share one.
    explicit GameSession(const std::string& name)
        : userDir(std::filesystem::temp_directory_path() /
                  ("tumblepaw_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(userDir);
    }
    ~GameSession() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

    static bool haveTutorialContent() {
        return std::filesystem::exists(std::filesystem::path(TUMBLEPAW_DATA_DIR) /
                                       "beats/tutorial/101/trk.mp3");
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
        // The splash's two fades, then the director's boot.
        for (int i = 0; i < 60 * 8 && findMainMenu(tree->root()) == nullptr; ++i) {
            frame();
        }
        frame();
        menu = findMainMenu(tree->root());
        ASSERT_NE(menu, nullptr);
        director = tree->root()->getNode<ResourceLoader>(ResourceLoader::NODE_NAME);
    }

    // A first launch that stores the questions a returning player has
    // answered (each of `answered` set true), then the launch `start` asks
    // for, over that save.
    void launchReturning(const GameStart& start, std::initializer_list<const char*> answered) {
        launch({});
        for (const char* key : answered) {
            store()->setKeyValue(key, true);
        }
        director->saveNow();
        launch(start);
    }

    void frame() { tree->iterate(FRAME); }
    // Long enough for a screen's slide or fade to end.
    void settle(int frames = 45) {
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    }

    // A finger down and up at `at`, which must land on `control` (or a part
    // of it): a control hidden or covered there is a failure.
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
    // A tap at the middle of `control`.
    void tap(const engine::Control* control) {
        ASSERT_NE(control, nullptr);
        const engine::Rect2 r = control->getGlobalRect();
        tapAt(control, r.position + r.size / 2.0f);
    }
    void tapAndSettle(const engine::Control* control) {
        tap(control);
        settle();
    }

    // Frames until the Menu button of `level`'s win screen shows, at most
    // five minutes of play; nullptr if it never does. With
    // Dialogs::Confirm every tutorial dialog on show is confirmed by a press
    // on its button, and its number kept in `dialogsConfirmed`.
    engine::Control* waitForEndButton(LevelController* level, Dialogs dialogs) {
        for (int i = 0; i < 60 * 60 * 5; ++i) {
            frame();
            if (dialogs == Dialogs::Confirm) {
                auto* tutorial = static_cast<TutorialController*>(level);
                for (int n = 1; n <= 9; ++n) {
                    auto* dialog = dynamic_cast<TutorialDialog*>(tutorial->dialog(n));
                    if (dialog != nullptr && dialog->isVisibleInTree() && dialog->fadedfor < 0) {
                        tap(dialog->getNode<engine::Control>("Button"));
                        dialogsConfirmed.push_back(n);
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

    // The level list's button of track `number` (from 1), or nullptr.
    LevelButton* levelButton(int number) const {
        for (engine::Node* child : menu->levelBox()->getChildren()) {
            auto* button = dynamic_cast<LevelButton*>(child);
            if (button != nullptr && button->levelnum == number) {
                return button;
            }
        }
        return nullptr;
    }

    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    MainMenu* menu = nullptr;
    ResourceLoader* director = nullptr;
    std::vector<int> dialogsConfirmed;
    engine::LogCapture log;
};

} // namespace tumblepaw::testing
