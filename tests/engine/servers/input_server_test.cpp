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

class InputEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(InputEdges, EachEdgeIsSeenInExactlyOneStep) {
    InputServer input;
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
    InputServer input;
    input.actionPress("player_right");
    EXPECT_EQ(stepView(input, "player_right"), "PJ-");
    input.keyDown("D");
    input.actionRelease("player_right");
    EXPECT_EQ(stepView(input, "player_right"), "P--"); // D still holds it
    input.keyUp("D");
    EXPECT_EQ(stepView(input, "player_right"), "--R");
}

TEST(InputServer, DefaultBindings) {
    InputServer input;
    EXPECT_EQ(input.actionKeys("player_left"), (std::vector<std::string>{"A", "F", "Left"}));
    EXPECT_EQ(input.actionKeys("player_right"), (std::vector<std::string>{"D", "J", "Right"}));
    EXPECT_EQ(input.actionKeys("ui_home"), (std::vector<std::string>{"Home"}));
    EXPECT_FALSE(input.isActionPressed("no_such_action"));
}

TEST(InputServer, ReleaseAllReleasesHeldActionsInTheNextStep) {
    InputServer input;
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

} // namespace
} // namespace engine
