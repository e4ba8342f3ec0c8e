/*
 * Turns key events and injected presses into a state per action that changes only at fixed steps.
 * Each action has a set of holders, and hold() queues an edge when that set becomes empty or stops
 * being empty. beginPhysicsStep() moves at most one queued edge per action into the pressed and
 * just-pressed fields, which the queries read. A press is therefore invisible to the queries until
 * the next step that takes it.
 */
#include "engine/servers/input_server.h"

#include <algorithm>

namespace engine {

namespace {
// The holder name of presses injected by actionPress.
const std::string kInjected;
} // namespace

void InputServer::addAction(std::string_view action) {
    if (actions_.find(action) == actions_.end())
        actions_.emplace(std::string(action), Action{});
}

bool InputServer::hasAction(std::string_view action) const {
    return find(action) != nullptr;
}

void InputServer::bindKey(std::string_view action, std::string_view keyName) {
    addAction(action);
    auto& keys = actions_.find(action)->second.keys;
    if (std::find(keys.begin(), keys.end(), keyName) == keys.end())
        keys.emplace_back(keyName);
}

void InputServer::setActionKeys(std::string_view action, const std::vector<std::string>& keyNames) {
    addAction(action);
    Action& a = actions_.find(action)->second;
    a.keys.clear();
    for (const std::string& key : keyNames) {
        if (std::find(a.keys.begin(), a.keys.end(), key) == a.keys.end()) {
            a.keys.push_back(key);
        }
    }
    // Collected first, because hold() erases from a.holders and would invalidate the iterator of a
    // loop running over it.
    std::vector<std::string> unbound;
    for (const std::string& holder : a.holders) {
        // The injection's holder is not a key, so a rebind leaves an injected press held.
        if (!holder.empty() && std::find(a.keys.begin(), a.keys.end(), holder) == a.keys.end()) {
            unbound.push_back(holder);
        }
    }
    for (const std::string& key : unbound) {
        hold(a, key, false, UNTIMED);
    }
}

std::vector<std::string> InputServer::actionKeys(std::string_view action) const {
    const Action* a = find(action);
    return a ? a->keys : std::vector<std::string>{};
}

const InputServer::Action* InputServer::find(std::string_view action) const {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

bool InputServer::isActionPressed(std::string_view action) const {
    const Action* a = find(action);
    return a && a->pressed;
}

bool InputServer::isActionJustPressed(std::string_view action) const {
    const Action* a = find(action);
    return a && a->justPressed;
}

bool InputServer::isActionJustReleased(std::string_view action) const {
    const Action* a = find(action);
    return a && a->justReleased;
}

double InputServer::actionEdgeTime(std::string_view action) const {
    const Action* a = find(action);
    // edgeTime keeps its old value in steps without an edge, so the flags decide whether it still
    // applies.
    return a && (a->justPressed || a->justReleased) ? a->edgeTime : UNTIMED;
}

// Only the first holder to arrive and the last to leave make an edge. With A and Left bound to one
// action, A down, Left down, A up, Left up queues a press at the first event and a release at the
// fourth. A repeated down of a held key, or an up of a key not held, changes nothing.
void InputServer::hold(Action& action, const std::string& holder, bool down, double time) {
    bool wasHeld = !action.holders.empty();
    if (down)
        action.holders.insert(holder);
    else
        action.holders.erase(holder);
    bool held = !action.holders.empty();
    if (held == wasHeld)
        return;
    // The queue alternates by construction: `held` flips on every edge. An
    // edge that undoes the last queued one is still kept, so a tap between
    // two steps is seen as a press and then a release.
    action.pendingEdges.push_back(Edge{held, time});
}

void InputServer::actionPress(std::string_view action, double time) {
    addAction(action);
    hold(actions_.find(action)->second, kInjected, true, time);
}

void InputServer::actionRelease(std::string_view action, double time) {
    // Unlike actionPress(), a release does not create an unknown action.
    auto it = actions_.find(action);
    if (it != actions_.end())
        hold(it->second, kInjected, false, time);
}

bool InputServer::keyDown(std::string_view keyName, double time) {
    bool bound = false;
    // One key may be bound to several actions, so the loop goes on after a match and every one of
    // them gets the event.
    for (auto& [name, action] : actions_) {
        if (std::find(action.keys.begin(), action.keys.end(), keyName) == action.keys.end())
            continue;
        bound = true;
        hold(action, std::string(keyName), true, time);
    }
    return bound;
}

bool InputServer::keyUp(std::string_view keyName, double time) {
    bool bound = false;
    for (auto& [name, action] : actions_) {
        if (std::find(action.keys.begin(), action.keys.end(), keyName) == action.keys.end())
            continue;
        bound = true;
        hold(action, std::string(keyName), false, time);
    }
    return bound;
}

void InputServer::releaseAll() {
    for (auto& [name, action] : actions_) {
        // Actions without a holder have already queued their release, or were never pressed.
        // Skipping them keeps presses and releases alternating, and a second call in a row queues
        // nothing.
        if (!action.holders.empty()) {
            action.holders.clear();
            action.pendingEdges.push_back(Edge{false, UNTIMED});
        }
    }
}

void InputServer::beginPhysicsStep(double stepEnd) {
    // A step covers the moments after its start up to and including its
    // end (within a hair, so sums of frame times that land on it count).
    constexpr double EPSILON = 1e-9;
    for (auto& [name, action] : actions_) {
        action.justPressed = false;
        action.justReleased = false;
        // Only the front edge is looked at, so one that must wait holds back those behind it and
        // their order is kept. With a press at 1.010 and a release at 1.014, the step ending at
        // 1.02 takes the press and the one ending at 1.04 takes the release. An UNTIMED edge
        // passes for any step end once it is at the front.
        if (action.pendingEdges.empty() || !(action.pendingEdges.front().time <= stepEnd + EPSILON))
            continue;
        const Edge edge = action.pendingEdges.front();
        action.pendingEdges.pop_front();
        // Stays as it is through later steps until the opposite edge is taken, while the two just
        // flags last one step.
        action.pressed = edge.press;
        action.justPressed = edge.press;
        action.justReleased = !edge.press;
        action.edgeTime = edge.time;
    }
}

} // namespace engine
