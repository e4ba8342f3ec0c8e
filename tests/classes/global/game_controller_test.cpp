// A game controller, as SDL's virtual joystick: its buttons and triggers
// reach a running level through the SDL input translation, pressing both
// lanes, and Start pauses the level as the pause button does.

#include "../level_controller/screens_test_fixture.h"

#include "classes/main_menu/main_menu.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/gui/gui_input.h"
#include "engine/servers/input_server.h"

#include <SDL.h>

namespace tumblepaw::testing {
namespace {

// Plays the game through a virtual SDL joystick instead of calling the input code directly. The
// button() and trigger() helpers set the joystick's state, and deliver() lets SDL turn that into
// events, has the SdlInput member translate them, pushes the results into the scene tree and runs
// a frame. The tests then look at held actions, the focused control or the level's state. A test
// has to boot the game before it plays a level or walks a menu, and must wait out intros and
// screen slides before it goes on.
class GameController : public ScreensTest {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // All standard axes and buttons are declared, so the controller's own button and axis
        // numbers can be used directly as indexes on the virtual joystick.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device_));
        pad_ = SDL_GameControllerOpen(device_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        // The joystick belongs to the opened controller and goes with it, so TearDown closes only
        // the controller.
        stick_ = SDL_GameControllerGetJoystick(pad_);
        // Drains the events caused by attaching and opening the device, so the first press in a
        // test is not mixed with them.
        deliver();
    }
    void TearDown() override {
        // SetUp can stop at any of its steps, so only what was really opened or attached is
        // undone, in reverse order.
        if (pad_ != nullptr) {
            SDL_GameControllerClose(pad_);
        }
        if (device_ >= 0) {
            SDL_JoystickDetachVirtual(device_);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // SDL's events since the last call, translated and handed to the tree,
    // and the frame that sees them.
    void deliver() {
        // State set on a virtual joystick turns into events only when SDL updates, so this has to
        // come before the polling.
        SDL_GameControllerUpdate();
        std::vector<engine::InputEvent> events;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            input_.translate(e, events);
        }
        // Called once the whole batch is translated and before any of it is pushed, so whatever it
        // adds reaches the tree in the same frame.
        input_.flush(events);
        for (const engine::InputEvent& event : events) {
            tree->pushInputEvent(event);
        }
        frame();
    }
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(stick_, which, down ? 1 : 0);
        // Delivered after every change: a press and a release set without an update between them
        // would leave SDL no change to report.
        deliver();
    }
    // A trigger pulled `fraction` of its way: the virtual stick's axis spans
    // the whole signed range, which the controller maps onto 0..max.
    void trigger(SDL_GameControllerAxis which, double fraction) {
        // A fraction of 0 gives -32768, 1 gives 32767, and 0.4 gives 26214 - 32768 = -6554, which
        // the controller reports as about 13107 of 32767. The tolerance of 2 below covers the
        // rounding.
        SDL_JoystickSetVirtualAxis(stick_, which, static_cast<Sint16>(fraction * 65535 - 32768));
        deliver();
        ASSERT_NEAR(SDL_GameControllerGetAxis(pad_, which), fraction * SDL_JOYSTICK_AXIS_MAX, 2);
    }
    static bool held(const char* action) { return engine::servers().input.isActionPressed(action); }

    int device_ = -1;
    SDL_GameController* pad_ = nullptr;
    SDL_Joystick* stick_ = nullptr;
    // One translator serves the whole test, so anything it remembers carries over from one
    // deliver() to the next.
    engine::SdlInput input_;
};

TEST_F(GameController, ButtonsAndTriggersPressTheLanesAndStartPauses) {
    boot();
    LevelController* level = play("vanilla");
    seconds(LevelController::INTRO_TIME + 0.5);
    ASSERT_TRUE(level->playing);

    struct Case {
        const char* what;
        SDL_GameControllerButton button;
        bool left;
    };
    const Case cases[] = {
        {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, true},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, true},
        {"X", SDL_CONTROLLER_BUTTON_X, true},
        {"Y", SDL_CONTROLLER_BUTTON_Y, true},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false},
        {"B", SDL_CONTROLLER_BUTTON_B, false},
        {"A", SDL_CONTROLLER_BUTTON_A, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button(c.button, true);
        EXPECT_EQ(held("player_left"), c.left);
        // Checked as the opposite of the left lane, so a button that pressed both lanes or neither
        // would fail.
        EXPECT_EQ(held("player_right"), !c.left);
        button(c.button, false);
        EXPECT_FALSE(held("player_left"));
        EXPECT_FALSE(held("player_right"));
    }
    // Triggers press past half way and let go below a quarter.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.4);
    EXPECT_FALSE(held("player_left"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9);
    EXPECT_TRUE(held("player_left"));
    // The same pull of 0.4 is tried from both sides: coming from rest it did not press, coming
    // down from 0.9 it must still hold. A trigger hovering around one threshold therefore does not
    // flicker.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.4);
    EXPECT_TRUE(held("player_left"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.1);
    EXPECT_FALSE(held("player_left"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    EXPECT_TRUE(held("player_right"));
    EXPECT_FALSE(held("player_left"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_FALSE(held("player_right"));

    // Start opens the pause menu, and again closes it.
    auto* pauseMenu = level->getNode<engine::Control>(LevelController::ScreenPaths::PAUSE_MENU);
    ASSERT_FALSE(pauseMenu->visible);
    // Only one edge of the button may toggle the pause. If the release toggled it too, the level
    // would be running again after this pair.
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(pauseMenu->visible);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(level->paused);
    EXPECT_FALSE(pauseMenu->visible);
}

} // namespace
} // namespace tumblepaw::testing

namespace tumblepaw::testing {
namespace {

TEST_F(GameController, MenusAreWalkedWithTheDpadPressedWithAAndLeftWithB) {
    boot();
    if (engine::Node* consent = root->getNodeOrNull("ConsentScreen")) {
        // The consent screen, if there is one, must be gone before the main menu can be walked;
        // the frame after this lets the queued removal happen.
        consent->queueFree();
    }
    frame();
    MainMenu* menu = findMainMenu(root);
    ASSERT_NE(menu, nullptr);
    auto focused = [this] { return engine::GuiInput::focused(*tree); };

    // The first move focuses the top button, the next ones walk down.
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(focused(), menu->getNode("Main/BtnPlay"));
    EXPECT_TRUE(static_cast<engine::Control*>(focused())->hasFocus());
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(focused(), menu->getNode("Main/BtnSettings"));
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_EQ(focused(), menu->getNode("Main/BtnPlay"));
    // Focus is back on the play button, so one more step down is needed for A to open the
    // settings.
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(menu->currentScreen, "settings");
    // The current screen changes at the press, but the slide takes time; the walk goes on only
    // once it is over.
    seconds(MainMenu::SCREEN_SLIDE_TIME + 0.2);
    // Only the screen shown is walked.
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    ASSERT_NE(focused(), nullptr);
    EXPECT_TRUE(menu->getNode("Settings")->isAncestorOf(focused()));
    // In a menu B goes back, whereas in a running level the same button presses the right lane.
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(menu->currentScreen, "main");
    seconds(MainMenu::SCREEN_SLIDE_TIME + 0.2);

    // In a paused level the pause menu is walked the same way.
    LevelController* level = play("vanilla");
    seconds(LevelController::INTRO_TIME + 0.5);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(level->paused);
    const engine::Node* resume = level->getNode(LevelController::ScreenPaths::PAUSE_BTN_CONTINUE);
    // Walks down until the continue button has focus, without relying on its place in the menu.
    // The limit of 8 steps keeps a button that cannot be reached from looping forever, and the
    // assertion below then names where the focus ended.
    for (int i = 0; i < 8 && focused() != resume; ++i) {
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    }
    ASSERT_EQ(focused(), resume) << (focused() ? focused()->getPath() : std::string("none"));
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(level->paused);
}

} // namespace
} // namespace tumblepaw::testing
