// Actions are read inside fixed steps: every press and every release is seen
// in exactly one step, in order, even when both fall between two steps.

#include "engine/servers/input_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// One step's view of an action: P pressed, J just pressed, R just released.
std::string stepView(InputServer& input, const std::string& action) {
    input.beginPhysicsStep();
    std::string view;
    view += input.isActionPressed(action) ? 'P' : '-';
    view += input.isActionJustPressed(action) ? 'J' : '-';
    view += input.isActionJustReleased(action) ? 'R' : '-';
    return view;
}

struct EdgeCase {
    const char* name;
    // Events before each step; the views of those steps.
    std::vector<std::function<void(InputServer&)>> beforeStep;
    std::vector<std::string> views;
};

auto down(const char* key) {
    return [key](InputServer& in) { in.keyDown(key); };
}
auto up(const char* key) {
    return [key](InputServer& in) { in.keyUp(key); };
}
auto both(std::function<void(InputServer&)> a, std::function<void(InputServer&)> b) {
    return [a, b](InputServer& in) {
        a(in);
        b(in);
    };
}
auto nothing() {
    return [](InputServer&) {};
}

// The engine binds nothing itself: these tests bind lanes of their own.
InputServer laneInput() {
    InputServer input;
    for (const char* key : {"A", "F", "Left"})
        input.bindKey("player_left", key);
    for (const char* key : {"D", "Right"})
        input.bindKey("player_right", key);
    return input;
}

class InputEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(InputEdges, EachEdgeIsSeenInExactlyOneStep) {
    InputServer input = laneInput();
    const EdgeCase& c = GetParam();
    ASSERT_EQ(c.beforeStep.size(), c.views.size());
    for (std::size_t i = 0; i < c.views.size(); ++i) {
        c.beforeStep[i](input);
        EXPECT_EQ(stepView(input, "player_left"), c.views[i]) << c.name << ", step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputEdges,
    ::testing::Values(
        EdgeCase{"hold",
                 {down("A"), nothing(), nothing(), up("A"), nothing()},
                 {"PJ-", "P--", "P--", "--R", "---"}},
        // A tap shorter than a step: pressed in one step, released in the next.
        EdgeCase{
            "tap between steps", {both(down("A"), up("A")), nothing(), nothing()}, {"PJ-", "--R", "---"}},
        EdgeCase{"two taps between steps",
                 {both(both(down("A"), up("A")), both(down("Left"), up("Left"))), nothing(), nothing(),
                  nothing(), nothing()},
                 {"PJ-", "--R", "PJ-", "--R", "---"}},
        // Two keys of one action: the action stays held until both are up.
        EdgeCase{"second key keeps it held",
                 {down("A"), down("F"), up("A"), up("F"), nothing()},
                 {"PJ-", "P--", "P--", "--R", "---"}},
        // Release and press again between steps: the release is not lost.
        EdgeCase{"re-press between steps",
                 {down("A"), both(up("A"), down("A")), nothing(), up("A")},
                 {"PJ-", "--R", "PJ-", "--R"}},
        EdgeCase{"key repeat is no new press", {down("A"), down("A"), down("A")}, {"PJ-", "P--", "P--"}},
        EdgeCase{"unbound key", {down("B"), up("B")}, {"---", "---"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(InputServer, InjectedPressesMixWithKeys) {
    InputServer input = laneInput();
    input.actionPress("player_right");
    EXPECT_EQ(stepView(input, "player_right"), "PJ-");
    input.keyDown("D");
    input.actionRelease("player_right");
    EXPECT_EQ(stepView(input, "player_right"), "P--"); // D still holds it
    input.keyUp("D");
    EXPECT_EQ(stepView(input, "player_right"), "--R");
}

TEST(InputServer, KnowsNoActionUntilOneIsRegistered) {
    InputServer input;
    EXPECT_FALSE(input.hasAction("player_left"));
    EXPECT_FALSE(input.keyDown("A"));
    input.beginPhysicsStep();
    EXPECT_FALSE(input.isActionPressed("player_left"));
    input.bindKey("player_left", "A");
    input.bindKey("player_left", "A");
    EXPECT_EQ(input.actionKeys("player_left"), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(input.keyDown("A"));
}

TEST(InputServer, ReleaseAllReleasesHeldActionsInTheNextStep) {
    InputServer input = laneInput();
    input.keyDown("Left");
    input.keyDown("Right");
    input.beginPhysicsStep();
    input.releaseAll();
    input.beginPhysicsStep();
    EXPECT_TRUE(input.isActionJustReleased("player_left"));
    EXPECT_TRUE(input.isActionJustReleased("player_right"));
    // The keys' later key-up events change nothing.
    input.keyUp("Left");
    input.beginPhysicsStep();
    EXPECT_FALSE(input.isActionJustReleased("player_left"));
    EXPECT_FALSE(input.isActionPressed("player_left"));
}

// Each step can tell when the edge it sees happened; an edge stamped after
// the step's end waits for the step that covers its moment.
TEST(InputServer, EdgesKeepTheirMomentAndWaitForTheirStep) {
    InputServer input;
    input.bindKey("player_left", "A");
    input.keyDown("A", 1.004);
    input.keyUp("A", 1.030);
    input.beginPhysicsStep(1.0);
    EXPECT_FALSE(input.isActionJustPressed("player_left"));
    EXPECT_EQ(input.actionEdgeTime("player_left"), InputServer::UNTIMED);
    input.beginPhysicsStep(1.0 + 1.0 / 60);
    EXPECT_TRUE(input.isActionJustPressed("player_left"));
    EXPECT_DOUBLE_EQ(input.actionEdgeTime("player_left"), 1.004);
    // A step covers the moments after its start up to and including its end.
    input.beginPhysicsStep(1.030 - 1e-6);
    EXPECT_FALSE(input.isActionJustReleased("player_left"));
    EXPECT_TRUE(input.isActionPressed("player_left"));
    input.beginPhysicsStep(1.030);
    EXPECT_TRUE(input.isActionJustReleased("player_left"));
    EXPECT_DOUBLE_EQ(input.actionEdgeTime("player_left"), 1.030);
    // An injection without a moment is seen by the next step.
    input.actionPress("player_left");
    input.beginPhysicsStep(0.0);
    EXPECT_TRUE(input.isActionJustPressed("player_left"));
    EXPECT_EQ(input.actionEdgeTime("player_left"), InputServer::UNTIMED);
}

} // namespace
} // namespace engine
