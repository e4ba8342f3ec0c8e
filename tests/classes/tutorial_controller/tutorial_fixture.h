#pragma once
// A booted game (the real director, main menu and tutorial scene; the
// consent question answered) whose tutorial beatmap is a short one made
// here on the pattern of the real one: three short platforms, three long
// ones, one short, then a few more. Presses go through the tree as pointer
// events at the controls' places. Frames are 1/60 s.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_test_fixture.h"
#include "classes/main_menu/main_menu.h"
#include "classes/support/booted_game_fixture.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "classes/tutorial_controller/tutorial_dialog.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/gui/control.h"

#include <gtest/gtest.h>

namespace tumblepaw::testing {

class TutorialTest : public BootedGameFixture {
protected:
    TutorialTest() : BootedGameFixture("tutorial") {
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
        bootDirector();
        menu = findMainMenu(root);
        if (engine::Node* consent = root->getNodeOrNull("ConsentScreen")) {
            consent->queueFree();
        }
        frame();
    }

    TutorialController* startTutorial() {
        director->createTutorial();
        frame();
        tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
        EXPECT_NE(tutorial, nullptr);
        return tutorial;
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

    MainMenu* menu = nullptr;
    TutorialController* tutorial = nullptr;
    engine::LogCapture log;
};

} // namespace tumblepaw::testing
