// SDL events into the engine's input events: key names, window to viewport
// coordinates, several fingers at once, the mouse SDL makes up from touches,
// and merged motions.

#include "engine/backend/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Fills in the scancode but not `keysym.sym`, so a key's name has to be worked out from the
// scancode.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// `which` tells a real mouse from the one SDL makes up: SDL_TOUCH_MOUSEID marks events that came
// from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Unlike the mouse's window coordinates, SDL gives a finger's x and y as fractions of the window,
// from 0 to 1.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInput, KeysAreNamedAsTheActionsBindThem) {
    struct Case {
        SDL_Scancode code;
        const char* name;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, "A"},         {SDL_SCANCODE_F, "F"},          {SDL_SCANCODE_LEFT, "Left"},
        {SDL_SCANCODE_D, "D"},         {SDL_SCANCODE_J, "J"},          {SDL_SCANCODE_RIGHT, "Right"},
        {SDL_SCANCODE_HOME, "Home"},   {SDL_SCANCODE_F11, "F11"},      {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_RETURN, "Return"}};
    for (const Case& c : cases) {
        // A new input for each key, so nothing held or pending carries over from the last one.
        SdlInput input;
        std::vector<InputEvent> out;
        input.translate(key(SDL_KEYDOWN, c.code), out);
        // A repeat is passed on as another key-down marked as an echo, not dropped, which is why
        // three events are expected.
        input.translate(key(SDL_KEYDOWN, c.code, true), out);
        input.translate(key(SDL_KEYUP, c.code), out);
        ASSERT_EQ(out.size(), 3u) << c.name;
        EXPECT_EQ(out[0].type, InputEvent::Type::KEY_DOWN);
        EXPECT_EQ(out[0].key, c.name);
        EXPECT_FALSE(out[0].echo);
        EXPECT_TRUE(out[1].echo);
        EXPECT_EQ(out[2].type, InputEvent::Type::KEY_UP);
        EXPECT_EQ(out[2].key, c.name);
    }
    // The system's back key comes out as GO_BACK and not as a named key.
    SdlInput input;
    std::vector<InputEvent> out;
    input.translate(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::GO_BACK);
}

TEST(SdlInput, ViewportIs1920TallAndFollowsTheWindowsAspect) {
    struct Case {
        int w, h;
        Vector2 viewport;
        Vector2 windowPoint, viewportPoint;
    };
    // The last row shows the rounding: 1920 * 600 / 1300 is 886.15, so the viewport is 886 wide.
    // Its point lies at half the window both ways and lands on 443 and 960.
    const Case cases[] = {
        {540, 960, {1080, 1920}, {270, 480}, {540, 960}},
        {1080, 1920, {1080, 1920}, {1080, 0}, {1080, 0}},
        {960, 960, {1920, 1920}, {480, 960}, {960, 1920}},
        {600, 1300, {886, 1920}, {300, 650}, {443, 960}},
    };
    for (const Case& c : cases) {
        Vector2 vp = viewportForWindow(c.w, c.h);
        EXPECT_EQ(vp, c.viewport) << c.w << "x" << c.h;
        // Uses the rounded viewport from above, hence the tolerance of half a unit.
        Vector2 p = windowToViewport(c.windowPoint, {float(c.w), float(c.h)}, vp);
        EXPECT_NEAR(p.x, c.viewportPoint.x, 0.5f);
        EXPECT_NEAR(p.y, c.viewportPoint.y, 0.5f);
    }
}

TEST(SdlInput, MouseAndFingersArePointersInViewportCoordinates) {
    SdlInput input;
    // This geometry doubles window coordinates, so the mouse at (100, 200) is expected at (200,
    // 400). A finger at (0.25, 0.9) is scaled by the viewport itself: 0.25 * 1080 = 270 and 0.9 *
    // 1920 = 1728.
    input.setGeometry({540, 960}, {1080, 1920});
    std::vector<InputEvent> out;
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), out);
    // Two fingers down at once, the first lifted, a third one down.
    input.translate(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.9f), out);
    // SDL's finger ids are mapped to small numbers. The mouse has 0, and 7001 and 7002 get 1 and
    // 2. Lifting 7001 frees its number, so 7003 becomes 1 while 7002 keeps 2.
    input.translate(finger(SDL_FINGERDOWN, 7002, 0.75f, 0.9f), out);
    input.translate(finger(SDL_FINGERUP, 7001, 0.25f, 0.9f), out);
    input.translate(finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f), out);
    // The mouse SDL makes up from a touch is not a second press.
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), out);
    input.translate(mouseButton(SDL_MOUSEBUTTONUP, 100, 200), out);

    struct Want {
        InputEvent::Type type;
        int finger;
        Vector2 at;
    };
    // Seven SDL events go in and six come out, as the press made up from a touch is dropped.
    const Want want[] = {
        {InputEvent::Type::POINTER_DOWN, 0, {200, 400}},  {InputEvent::Type::POINTER_DOWN, 1, {270, 1728}},
        {InputEvent::Type::POINTER_DOWN, 2, {810, 1728}}, {InputEvent::Type::POINTER_UP, 1, {270, 1728}},
        {InputEvent::Type::POINTER_DOWN, 1, {540, 960}},  {InputEvent::Type::POINTER_UP, 0, {200, 400}}};
    ASSERT_EQ(out.size(), std::size(want));
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].type, want[i].type) << i;
        EXPECT_EQ(out[i].finger, want[i].finger) << i;
        EXPECT_TRUE(out[i].position.isEqualApprox(want[i].at, 0.5f)) << i;
    }
    // 7002 and 7003 are still down; the lifted finger and the released mouse don't count.
    EXPECT_EQ(input.fingersDown(), 2u);
}

TEST(SdlInput, MotionsMergeWithinAFrameUnlessAccumulationIsOff) {
    for (bool accumulate : {true, false}) {
        SdlInput input;
        input.setGeometry({540, 960}, {1080, 1920});
        input.setAccumulateMotion(accumulate);
        std::vector<InputEvent> out;
        input.translate(mouseMotion(10, 10, 1, 1), out);
        // Merged with the motion before it, this keeps the latest position and adds up the
        // movement: (20, 15) doubled is (40, 30), and (1 + 10, 1 + 5) doubled is (22, 12).
        input.translate(mouseMotion(20, 15, 10, 5), out);
        // A press keeps its place after the motions before it.
        input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 15), out);
        input.translate(mouseMotion(30, 15, 10, 0), out);
        // A motion held back for merging comes out when another kind of event follows or on
        // flush(). Nothing follows the last one here, so without this call it would be missing
        // from `out`.
        input.flush(out);
        if (accumulate) {
            ASSERT_EQ(out.size(), 3u);
            EXPECT_EQ(out[0].position, Vector2(40, 30));
            EXPECT_EQ(out[0].relative, Vector2(22, 12));
            EXPECT_EQ(out[1].type, InputEvent::Type::POINTER_DOWN);
            EXPECT_EQ(out[2].position, Vector2(60, 30));
        } else {
            // Unmerged, the three motions and the press each stay separate, with the press still
            // third.
            ASSERT_EQ(out.size(), 4u);
            EXPECT_EQ(out[2].type, InputEvent::Type::POINTER_DOWN);
        }
    }
}

// Events are stamped on the platform's clock: the platform reads its clock
// and SDL's ticks together, and an event is as old as its timestamp is
// behind those ticks (the ticks wrap around after 49 days).
TEST(SdlInput, EventsCarryTheirMomentOnThePlatformClock) {
    struct Case {
        const char* what;
        Uint32 ticksNow;
        Uint32 stamp;
        double expected;
    };
    // The clock reads 100 s at `ticksNow`. A stamp of 4960 against 5000 is 40 ms old, giving
    // 99.96. 0xFFFFFFF6 is 10 ticks before the wrap, so at tick 10 the event is 20 ms old, giving
    // 99.98. A stamp 3 ticks ahead counts as now; taken as an unsigned difference it would look 49
    // days old.
    const Case cases[] = {
        {"40 ms ago", 5000, 4960, 99.96},
        {"now", 5000, 5000, 100.0},
        {"across the wrap-around", 10, 0xFFFFFFF6u, 99.98},
        {"stamped after the ticks were read", 5000, 5003, 100.0},
    };
    for (const Case& c : cases) {
        SdlInput input;
        // Has to come before translate(), which works out each event's age from this pair of
        // readings.
        input.setClock(100.0, c.ticksNow);
        std::vector<InputEvent> out;
        SDL_Event down = key(SDL_KEYDOWN, SDL_SCANCODE_A);
        down.key.timestamp = c.stamp;
        input.translate(down, out);
        SDL_Event touch = finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
        touch.tfinger.timestamp = c.stamp;
        input.translate(touch, out);
        ASSERT_EQ(out.size(), 2u) << c.what;
        // The tolerance is far finer than one tick of 1 ms, so being a single tick off fails.
        EXPECT_NEAR(out[0].time, c.expected, 1e-9) << c.what;
        EXPECT_NEAR(out[1].time, c.expected, 1e-9) << c.what;
    }
}

} // namespace
} // namespace engine::test
