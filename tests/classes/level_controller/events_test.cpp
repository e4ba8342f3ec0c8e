// Track events: the event times of each track, the warm colour grade of
// "Ridiver" and "On & On (feat. Varnhold)", the ghosts and tints of "Devir",
// a pause that holds an event, and the grade reset when the level is left.

#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/content_packs/vanilla/ghosts.h"
#include "classes/level_controller/events_fixture.h"
#include "engine/core/animation_player.h"

#include <vector>

namespace tumblepaw {
namespace {

using testing::EventsTest;
using testing::expectColor;

// The grade expected outside an event and the one at full warmth. The halfway colour checked below
// is their mean: red (0.5 + 0.7) / 2 = 0.6, green 0.55, blue 0.425.
constexpr engine::Color NEUTRAL{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color WARM{0.7f, 0.6f, 0.35f, 1};

TEST_F(EventsTest, EventTimesFollowThePackAndTheExactTrackName) {
    struct Case {
        const char* pack;
        const char* track;
        std::vector<double> starts;
        std::vector<double> ends;
    };
    // The last two rows pin the lookup down: "ridiver" differs from a known track only in case and
    // "Ridiver" in the hell pack only in its pack, and both must come out without events.
    const Case cases[] = {
        {"vanilla", "Devir", {49.0}, {88.0}},
        {"vanilla", "Ridiver", {27.5, 82}, {54.5, 109}},
        {"vanilla", "On & On (feat. Varnhold)", {55, 126.5}, {77.0, 148.0}},
        {"vanilla", "House", {}, {}},
        {"vanilla", "ridiver", {}, {}},
        {"hell", "Ridiver", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + ":" + c.track);
        makeLevel(c.track, c.pack);
        EXPECT_EQ(level->eventStarts, c.starts);
        EXPECT_EQ(level->eventEnds, c.ends);
        EXPECT_FALSE(level->isEventOn);
        EXPECT_EQ(level->eventNum, 0);
    }
}

// Null when the level's antagonist is not the vanilla one, which is why the first test to use it
// asserts on the result before reading the animation.
engine::AnimationPlayer* antagonistAnimation(LevelController& level) {
    auto* a = dynamic_cast<AntagonistVanilla*>(level.antagonist());
    return a != nullptr ? a->animationPlayer() : nullptr;
}

TEST_F(EventsTest, RidiverGradeWarmsAndCoolsAtItsTrackTimesOverHalfASecond) {
    makeLevel("Ridiver");
    struct Stretch {
        double start;
        double end;
    };
    for (const Stretch s : {Stretch{27.5, 54.5}, Stretch{82, 109}}) {
        SCOPED_TRACE(s.start);
        // jumpTo lands two frames short of the start, so the single step below leaves the clock
        // about one frame short and the event must still be off. The next steps cross the start,
        // and the two-frame window leaves room for rounding in the clock.
        jumpTo(s.start);
        steps(1);
        EXPECT_FALSE(level->isEventOn);
        const double began = stepUntilEvent(true);
        EXPECT_GE(began, s.start);
        EXPECT_LT(began, s.start + 2 * FRAME);
        // Halfway through the linear fade, then at its end.
        run(0.25);
        // The wide tolerance covers a fade that is a frame ahead or behind: red moves 0.2 in 0.5
        // s, so one frame at 1/60 s shifts it by about 0.007.
        expectColor(grade(), {0.6f, 0.55f, 0.425f, 1}, 0.01f);
        run(0.25);
        expectColor(grade(), WARM);
        run(1.0);
        ASSERT_NE(antagonistAnimation(*level), nullptr);
        EXPECT_EQ(antagonistAnimation(*level)->currentAnimation(), "dance");

        jumpTo(s.end);
        steps(1);
        EXPECT_TRUE(level->isEventOn);
        const double ended = stepUntilEvent(false);
        EXPECT_GE(ended, s.end);
        EXPECT_LT(ended, s.end + 2 * FRAME);
        run(0.25);
        expectColor(grade(), {0.6f, 0.55f, 0.425f, 1}, 0.01f);
        run(0.25);
        expectColor(grade(), NEUTRAL);
        run(1.0);
        EXPECT_EQ(antagonistAnimation(*level)->currentAnimation(), "idle");
    }
    // eventNum begins at 0 in a new level and has moved on by one for each finished start and end
    // pair.
    EXPECT_EQ(level->eventNum, 2);
}

TEST_F(EventsTest, TrackWithoutEventsLeavesGradeAndAntagonistAlone) {
    makeLevel("House");
    // These are start times from the tracks that do have events. Running 0.6 s from two frames
    // before each one would outlast a half-second fade, so a wrongly started event would show in
    // the grade.
    for (double t : {27.5, 55.0, 82.0, 126.5}) {
        jumpTo(t);
        run(0.6);
        expectColor(grade(), NEUTRAL);
        EXPECT_EQ(antagonistAnimation(*level)->currentAnimation(), "idle");
    }
}

TEST_F(EventsTest, PauseDuringAnEventHoldsItUntilItsTimeInTheTrack) {
    makeLevel("Ridiver");
    jumpTo(27.5);
    stepUntilEvent(true);
    // The pause comes about 0.13 s before the end of the event, so three seconds of a running
    // clock would pass it easily. The warm fade had barely begun at the jump, so the check for
    // full warmth also expects it to finish while the level is paused.
    jumpTo(54.5 - 0.1);
    level->pause();
    run(3);
    EXPECT_TRUE(level->isEventOn);
    expectColor(grade(), WARM);
    level->unpause();
    // About eight steps remain to the end time, well inside the limit of 20.
    const double ended = stepUntilEvent(false, 20);
    EXPECT_GE(ended, 54.5);
    EXPECT_LT(ended, 54.5 + 2 * FRAME);
}

TEST_F(EventsTest, RestartAndMenuResetTheGradeEvenMidFade) {
    enum class Leave { RESTART, MENU };
    for (const Leave leave : {Leave::RESTART, Leave::MENU}) {
        // The fade lasts half a second, so 0.2 leaves in the middle of it and 1.0 leaves with the
        // grade fully warm.
        for (const double afterStart : {0.2, 1.0}) {
            SCOPED_TRACE(static_cast<int>(leave));
            SCOPED_TRACE(afterStart);
            makeLevel("Ridiver");
            jumpTo(27.5);
            stepUntilEvent(true);
            run(afterStart);
            // Makes sure there is a warm grade to reset; otherwise the neutral check after leaving
            // would prove nothing.
            ASSERT_GT(grade().r, 0.5f);
            if (leave == Leave::RESTART) {
                level->_PauseMenu_BtnRestart();
            } else {
                level->_PauseMenu_BtnMenu();
            }
            // The old level's fade would still run in this frame.
            steps(3);
            expectColor(grade(), NEUTRAL);
            auto* next = dynamic_cast<LevelController*>(director->lvlController.get());
            if (leave == Leave::RESTART) {
                ASSERT_NE(next, nullptr);
                EXPECT_NE(next, level);
                EXPECT_FALSE(next->isEventOn);
                EXPECT_EQ(next->eventNum, 0);
            } else {
                EXPECT_EQ(next, nullptr);
            }
        }
    }
}

int ghostsIn(const LevelController& level) {
    int count = 0;
    for (engine::Node* child : level.getChildren()) {
        count += dynamic_cast<Ghosts*>(child) != nullptr ? 1 : 0;
    }
    return count;
}

// Returns a copy of the colour, so a value kept from one moment can be compared with the node's
// tint later on.
engine::Color tint(engine::Node* node) {
    return dynamic_cast<engine::Node2D*>(node)->modulate;
}

TEST_F(EventsTest, DevirBringsGhostsAndTintsAndTakesThemAway) {
    makeLevel("Devir");
    EXPECT_EQ(ghostsIn(*level), 0);
    jumpTo(49);
    stepUntilEvent(true);
    run(0.3);
    ASSERT_EQ(ghostsIn(*level), 1);
    auto* ghosts = level->getNode<Ghosts>("Ghosts");
    EXPECT_FLOAT_EQ(ghosts->modulate.a, 1);
    expectColor(tint(level->antagonist()), {0.82f, 0.62f, 1, 1});
    expectColor(tint(level->background()), {0.38f, 0.41f, 0.69f, 1});
    run(1);
    EXPECT_EQ(antagonistAnimation(*level)->currentAnimation(), "dance");

    jumpTo(88);
    stepUntilEvent(false);
    run(0.3);
    // The ghosts are faded out but stay in the level, so the pointer taken during the event is
    // still read here.
    EXPECT_FLOAT_EQ(ghosts->modulate.a, 0);
    expectColor(tint(level->antagonist()), {1, 1, 1, 1});
    expectColor(tint(level->background()), {1, 1, 1, 1});
    // The grade is not Devir's business.
    expectColor(grade(), NEUTRAL);
}

TEST_F(EventsTest, DevirEndTintsLeaveFromWhereTheyStandAndGhostsAreMadeOnce) {
    makeLevel("Devir");
    // Two short events, the second starting before the tints have settled.
    level->eventStarts = {1.0, 1.4};
    // Replaces the end times makeLevel gave the track, so this has to follow it. Starts and ends
    // pair up by index: 1.0 to 1.1, then 1.4 to 3.0.
    level->eventEnds = {1.1, 3.0};
    jumpTo(1.0);
    stepUntilEvent(true);
    run(0.1);
    const engine::Color midway = tint(level->background());
    // Red runs from 1.0 untinted down to 0.38 at full tint; a value strictly between shows that
    // the fade was caught on its way.
    EXPECT_GT(midway.r, 0.38f);
    EXPECT_LT(midway.r, 1.0f);
    stepUntilEvent(false);
    // One step into the end fade: near where the start fade stood, not a
    // jump back to the full tint.
    steps(1);
    EXPECT_GT(tint(level->background()).r, midway.r - 0.01f);
    jumpTo(1.4);
    stepUntilEvent(true);
    run(0.3);
    // A second event that made its own ghosts would give a count of 2; the node from the first
    // event must be shown again instead.
    EXPECT_EQ(ghostsIn(*level), 1);
    EXPECT_FLOAT_EQ(level->getNode<Ghosts>("Ghosts")->modulate.a, 1);
}

} // namespace
} // namespace tumblepaw
