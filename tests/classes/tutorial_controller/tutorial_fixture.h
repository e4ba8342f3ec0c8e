#pragma once
// A booted game (the real director, main menu and tutorial scene; the
// consent question answered) whose tutorial beatmap is a short one made
// here on the pattern of the real one: three short platforms, three long
// ones, one short, then a few more. Presses go through the tree as pointer
// events at the controls' places. Frames are 1/60 s.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_test_fixture.h"
#include "classes/main_menu/main_menu.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "classes/tutorial_controller/tutorial_dialog.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/gui/control.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tumblepaw::testing {

class TutorialTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    TutorialTest() {
        userDir = std::filesystem::temp_directory_path() /
                  ("tumblepaw_tutorial_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(userDir);
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        tree = std::make_unique<engine::SceneTree>();
        engine::Node* root = tree->root();
        saves = root->addChild(std::make_unique<pux::PUXVCSaves>());
        parser = root->addChild(std::make_unique<BeatmapParser>());
        // Tick 1/6 s at 90 BPM; a long note of value 2 is held 8 ticks.
        parser->tutorial_beatmaps.push_back(makeBeatmap(90,
                                                        {{0, 16, 0},
                                                         {16, 16, 1},
                                                         {32, 16, 0},
                                                         {64, 2, 0},
                                                         {80, 2, 1},
                                                         {96, 2, 0},
                                                         {128, 16, 1},
                                                         {144, 16, 0},
                                                         {160, 16, 1},
                                                         {176, 16, 0}},
                                                        40));
        parser->tutorial_beatmaps[0].track_name = "Paw Practice";
        parser->vanilla_beatmaps.push_back(makeBeatmap(120, {{0, 16, 0}}, 5));
        parser->vanilla_ids.push_back("first");
        director = root->addChild(std::make_unique<ResourceLoader>());
        menu = findMainMenu(root);
        if (engine::Node* consent = root->getNodeOrNull("ConsentScreen")) {
            consent->queueFree();
        }
        frame();
    }
    ~TutorialTest() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

    TutorialController* startTutorial() {
        director->createTutorial();
        frame();
        tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
        EXPECT_NE(tutorial, nullptr);
        return tutorial;
    }

    void frame() { tree->iterate(FRAME); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            frame();
        }
    }

    // The dialog on show that has not been confirmed (1 to 9), or 0.
    int dialogOnShow() const {
        for (int n = 9; n >= 1; --n) {
            auto* d = dynamic_cast<TutorialDialog*>(tutorial->dialog(n));
            if (d != nullptr && d->visible && d->fadedfor < 0) {
                return n;
            }
        }
        return 0;
    }
    // Frames until a dialog is on show, at most `seconds`; its number.
    int waitForDialog(double seconds = 40) {
        for (int i = 0; i < seconds * 60 && dialogOnShow() == 0; ++i) {
            frame();
        }
        return dialogOnShow();
    }

    void tap(const engine::Control* control) {
        ASSERT_NE(control, nullptr);
        const engine::Rect2 r = control->getGlobalRect();
        const engine::Vector2 at = r.position + r.size / 2.0f;
        tree->pushInputEvent(engine::InputEvent::pointerDown(at));
        frame();
        tree->pushInputEvent(engine::InputEvent::pointerUp(at));
        frame();
    }
    void confirm(int dialog) { tap(tutorial->dialog(dialog)->getNode<engine::Control>("Button")); }

    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    pux::PUXVCSaves* saves = nullptr;
    BeatmapParser* parser = nullptr;
    ResourceLoader* director = nullptr;
    MainMenu* menu = nullptr;
    TutorialController* tutorial = nullptr;
    engine::LogCapture log;
};

} // namespace tumblepaw::testing
