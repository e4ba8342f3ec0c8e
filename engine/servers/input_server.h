#pragma once
// Named input actions bound to keys and pressed by injection (touch buttons,
// autoplay), read by the game inside its fixed steps. The engine registers
// no action of its own: the game registers its actions and keys at its boot.
//
// Presses and releases arrive between fixed steps (from the tree's input
// events or from actionPress/actionRelease) and are queued per action. The
// tree calls beginPhysicsStep() before every fixed step; each call takes at
// most one queued edge per action. So every press is "just pressed" in
// exactly one fixed step and every release "just released" in exactly one,
// in the order they happened. A tap shorter than a step (press and release
// between the same two steps) still counts as one press: the action is
// pressed and just pressed in the next step, and just released in the step
// after it. Nothing is lost and isActionPressed() always agrees with the
// edges the game saw.
//
// Every edge keeps the moment it happened (platform clock seconds, see
// InputEvent::time), and the step that sees it can read that moment
// (actionEdgeTime), so a press can be judged where it happened in time.
// beginPhysicsStep can be told where the step ends: an edge stamped later
// waits for the step that covers its moment.

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputServer {
public:
    // The time of an edge made with no moment of its own (seen by the next
    // step, whenever that ends).
    static constexpr double UNTIMED = -std::numeric_limits<double>::infinity();

    // Adds an action with no bindings; adding an existing one changes nothing.
    void addAction(std::string_view action);
    bool hasAction(std::string_view action) const;
    // Binds a key by its name ("A", "Left", "Home", "F11"); the action is
    // created when missing.
    void bindKey(std::string_view action, std::string_view keyName);
    // The keys bound to an action, in binding order.
    std::vector<std::string> actionKeys(std::string_view action) const;
    // Replaces an action's keys (the action is created when missing). A key
    // held down that no longer presses it lets go of it, as a release would.
    void setActionKeys(std::string_view action, const std::vector<std::string>& keyNames);

    // State as of the current fixed step. Unknown actions read as not pressed.
    bool isActionPressed(std::string_view action) const;
    bool isActionJustPressed(std::string_view action) const;
    bool isActionJustReleased(std::string_view action) const;
    // When the edge seen in the current step (just pressed or just
    // released) happened; UNTIMED when it had no time, or no edge was seen.
    double actionEdgeTime(std::string_view action) const;

    // Injected presses (touch buttons, autoplay). The action is held while any
    // of its keys or the injection holds it.
    // `time`: when the press happened (platform clock seconds).
    void actionPress(std::string_view action, double time = UNTIMED);
    void actionRelease(std::string_view action, double time = UNTIMED);

    // Key events, fed by the tree as it dispatches its input events. Returns
    // true when the key is bound to at least one action.
    bool keyDown(std::string_view keyName, double time = UNTIMED);
    bool keyUp(std::string_view keyName, double time = UNTIMED);
    // Releases everything (window lost focus): queued as ordinary releases.
    void releaseAll();

    // Called by the tree before each fixed step. Takes at most one queued
    // edge per action, and only one that happened by `stepEnd` (platform
    // clock seconds): a later one waits for the step that covers it.
    void beginPhysicsStep(double stepEnd = std::numeric_limits<double>::infinity());

    // When off, the backends deliver every pointer motion on its own instead
    // of merging the motions of one frame. Key presses are never merged.
    void setUseAccumulatedInput(bool on) { useAccumulatedInput_ = on; }
    bool isUsingAccumulatedInput() const { return useAccumulatedInput_; }

private:
    struct Edge {
        bool press = false; // press or release, alternating in the queue
        double time = UNTIMED;
    };
    struct Action {
        std::vector<std::string> keys;
        std::set<std::string> holders; // bound keys held down, "" for an injection
        std::deque<Edge> pendingEdges;
        bool pressed = false; // as of the current step
        bool justPressed = false;
        bool justReleased = false;
        double edgeTime = UNTIMED; // of the edge seen in the current step
    };

    const Action* find(std::string_view action) const;
    void hold(Action& action, const std::string& holder, bool down, double time);

    std::map<std::string, Action, std::less<>> actions_;
    bool useAccumulatedInput_ = true;
};

} // namespace engine
