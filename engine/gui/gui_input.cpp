/*
 * Routes pointer and wheel events to controls and keeps, for each scene tree, which control holds
 * a finger, which is hovered and which has the focus. A press goes to the topmost control under it
 * and climbs the parents until one uses it or stops it. The control that used it then gets the
 * finger's motion and release wherever the pointer goes, unless a drag hands the finger to a
 * scroll list around it. Handlers may free nodes, so controls are remembered through NodeRef and
 * looked up again before use.
 */
#include "engine/gui/gui_input.h"

#include "engine/gui/control.h"
#include "engine/gui/scroll_container.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <map>
#include <vector>

namespace engine {

namespace {

// Exists only while a control holds the finger or held it until it was freed; start is in viewport
// pixels, like the event positions it is compared with.
struct FingerState {
    NodeRef<Control> capture;
    // A press inside a scroll list, watched until it becomes a drag.
    NodeRef<ScrollContainer> scroller;
    Vector2 start;
};

struct TreeState {
    // The root this state belongs to: a new tree at a freed tree's address
    // has another root, so stale state is never read.
    detail::NodeHandle root;
    uint64_t frame = ~uint64_t{0};
    // Compared by address and never read through, so it may outlive the event. Another event can
    // reuse the address in a later frame, which is why the frame is compared too.
    const InputEvent* event = nullptr;
    std::map<int, FingerState> fingers;
    NodeRef<Control> hovered;
    NodeRef<Control> focused;
};

std::map<const SceneTree*, TreeState>& states() {
    static std::map<const SceneTree*, TreeState> all;
    return all;
}

TreeState& stateOf(const SceneTree& tree) {
    TreeState& s = states()[&tree];
    detail::NodeHandle root = detail::handleOf(tree.root());
    // A different root drops everything at once: fingers, hover and focus.
    if (!(s.root == root)) {
        s = TreeState{};
        s.root = root;
    }
    return s;
}

// A control with its place in the drawing order: layer first, then z, then the order of the walk,
// which the stable sort keeps among equals.
struct Candidate {
    Control* control;
    int layer;
    int z;
    size_t order;
};

// The controls that are drawn, in the renderer's walk: hidden branches and
// hidden layers are left out.
void collect(Node* node, std::vector<Candidate>& out, int layer, int parentZ, size_t& order) {
    if (auto* cl = dynamic_cast<CanvasLayer*>(node)) {
        if (!cl->visible) {
            return;
        }
        for (Node* child : cl->getChildren()) {
            // A layer starts again at z 0 with its own layer number, whatever lies above it in the
            // tree.
            collect(child, out, cl->layer, 0, order);
        }
        return;
    }
    int z = parentZ;
    if (auto* item = dynamic_cast<Node2D*>(node)) {
        if (!item->visible) {
            return;
        }
        // Under a parent at z 2, a zIndex of 3 gives 5 when relative and 3 when not.
        z = item->zAsRelative ? parentZ + item->zIndex : item->zIndex;
        if (auto* c = dynamic_cast<Control*>(item)) {
            out.push_back({c, layer, z, order++});
        }
    }
    for (Node* child : node->getChildren()) {
        collect(child, out, layer, z, order);
    }
}

Control* parentControl(const Control& c) {
    return dynamic_cast<Control*>(c.getParent());
}

bool insideClips(const Control& c, Vector2 point) {
    for (const Control* p = parentControl(c); p != nullptr; p = parentControl(*p)) {
        // The point is in viewport pixels here, as getGlobalRect() is, not in local coordinates.
        if (p->clipContents && !p->getGlobalRect().hasPoint(point)) {
            return false;
        }
    }
    return true;
}

InputEvent localized(const Control& c, const InputEvent& event) {
    InputEvent e = event;
    Transform2D inv = c.viewportTransform().inverse();
    e.position = inv.xform(event.position);
    // A movement must not pick up the control's position, so the transformed origin is taken off.
    // For a control at (100, 50) with scale 2, a movement of (10, 0) becomes (-45, -25) - (-50,
    // -25) = (5, 0).
    e.relative = inv.xform(event.relative) - inv.xform(Vector2{});
    return e;
}

ScrollContainer* scrollerAbove(const Control& c) {
    for (Control* p = parentControl(c); p != nullptr; p = parentControl(*p)) {
        if (auto* sc = dynamic_cast<ScrollContainer*>(p)) {
            return sc;
        }
    }
    return nullptr;
}

void setHover(TreeState& s, Control* now) {
    Control* before = s.hovered.get();
    if (before == now) {
        return;
    }
    // Stored before the handlers run, so one that asks for the hovered control gets the new one.
    s.hovered = now;
    if (before != nullptr) {
        before->hoverChanged(false);
    }
    if (now != nullptr) {
        now->hoverChanged(true);
    }
}

bool onPress(SceneTree& tree, TreeState& s, const InputEvent& event) {
    if (auto it = s.fingers.find(event.finger); it != s.fingers.end()) {
        // A second press of a finger never lifted: the old one is void.
        if (Control* old = it->second.capture.get()) {
            old->pointerCancelled(event.finger);
        }
        s.fingers.erase(it);
    }
    Control* target = GuiInput::controlAt(tree, event.position);
    for (Control* c = target; c != nullptr; c = parentControl(*c)) {
        if (c->mouseFilter == MouseFilter::IGNORE) {
            continue;
        }
        NodeRef<Control> ref(c);
        bool used = c->guiInput(localized(*c, event));
        // A handler run by the press may have freed the control.
        c = ref.get();
        // A freed control leaves no parent to climb to, so the press counts as used and nothing
        // captures the finger.
        if (c == nullptr) {
            return true;
        }
        if (used) {
            FingerState& f = s.fingers[event.finger];
            f.capture = c;
            f.start = event.position;
            if (ScrollContainer* sc = scrollerAbove(*c)) {
                // A touch on a flinging list stops it, as a finger would.
                sc->stopFling();
                f.scroller = sc;
            }
            if (c->focusable()) {
                GuiInput::setFocus(tree, c);
            }
            return true;
        }
        // The press is reported as used although no control holds the finger, which keeps it from
        // whatever lies below.
        if (c->mouseFilter == MouseFilter::STOP) {
            return true;
        }
    }
    return false;
}

bool onMotion(SceneTree& tree, TreeState& s, const InputEvent& event) {
    bool used = false;
    Control* holder = nullptr;
    if (auto it = s.fingers.find(event.finger); it != s.fingers.end()) {
        FingerState& f = it->second;
        holder = f.capture.get();
        ScrollContainer* sc = f.scroller.get();
        // Past the dead zone the press becomes a drag: the holder is told to forget it, so that
        // lifting the finger does not act on it, and the list takes the capture.
        if (holder != nullptr && sc != nullptr && sc != holder && sc->isVisibleInTree() &&
            (event.position - f.start).length() > GuiInput::DRAG_DEADZONE) {
            holder->pointerCancelled(event.finger);
            f.capture = sc;
            // Cleared so that the handover happens once per press.
            f.scroller = nullptr;
            holder = sc;
            // The drag begins at the height where the finger went down, not where it left the dead
            // zone. The same motion event then reaches the list below.
            sc->beginDrag(event.finger, sc->viewportTransform().inverse().xform(f.start).y);
        }
        if (holder != nullptr) {
            holder->guiInput(localized(*holder, event));
            used = true;
        } else {
            s.fingers.erase(it);
        }
    }
    if (event.finger == 0) {
        Control* under = GuiInput::controlAt(tree, event.position);
        // While the mouse holds a control, only that control can look hovered.
        if (holder != nullptr && under != holder) {
            under = nullptr;
        }
        setHover(s, under);
    }
    return used;
}

bool onRelease(SceneTree& tree, TreeState& s, const InputEvent& event) {
    bool used = false;
    if (auto it = s.fingers.find(event.finger); it != s.fingers.end()) {
        Control* holder = it->second.capture.get();
        // Removed before the handler runs, so that a handler which captures or cancels this finger
        // finds it free.
        s.fingers.erase(it);
        if (holder != nullptr) {
            if (holder->isVisibleInTree()) {
                holder->guiInput(localized(*holder, event));
            } else {
                holder->pointerCancelled(event.finger);
            }
            used = true;
        }
    }
    if (!used) {
        Control* under = GuiInput::controlAt(tree, event.position);
        // With no holder, a release is still kept from what lies below by a STOP control, but not
        // by a PASS one.
        used = under != nullptr && under->mouseFilter == MouseFilter::STOP;
    }
    if (event.finger == 0) {
        // Looked up afresh, since the release handler may have hidden, moved or freed controls.
        setHover(s, GuiInput::controlAt(tree, event.position));
    }
    return used;
}

bool onWheel(SceneTree& tree, const InputEvent& event) {
    Control* target = GuiInput::controlAt(tree, event.position);
    bool stopped = false;
    // The wheel goes up the controls until one uses it: a list scrolls
    // under the mouse even when the mouse is on a button in it.
    for (Control* c = target; c != nullptr; c = parentControl(*c)) {
        if (c->mouseFilter == MouseFilter::IGNORE) {
            continue;
        }
        NodeRef<Control> ref(c);
        if (c->guiInput(localized(*c, event)) || ref.get() == nullptr) {
            return true;
        }
        // Unlike for a press, STOP does not end the climb. It is only remembered, so the wheel
        // counts as used even when no control scrolled.
        stopped = stopped || c->mouseFilter == MouseFilter::STOP;
    }
    return stopped;
}

} // namespace

void GuiInput::forward(Control& from, const InputEvent& event) {
    SceneTree* tree = from.getTree();
    if (tree == nullptr) {
        return;
    }
    TreeState& s = stateOf(*tree);
    // Several controls may forward the same event: the first does the work and the rest return
    // here. The mark is set before dispatching, so a forward from inside a handler is caught as
    // well.
    if (s.frame == tree->frameCount() && s.event == &event) {
        return;
    }
    s.frame = tree->frameCount();
    s.event = &event;
    if (dispatch(*tree, event)) {
        tree->setInputAsHandled();
    }
}

bool GuiInput::dispatch(SceneTree& tree, const InputEvent& event) {
    TreeState& s = stateOf(tree);
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        return onPress(tree, s, event);
    case InputEvent::Type::POINTER_MOTION:
        return onMotion(tree, s, event);
    case InputEvent::Type::POINTER_UP:
        return onRelease(tree, s, event);
    case InputEvent::Type::WHEEL:
        return onWheel(tree, event);
    default:
        return false;
    }
}

Control* GuiInput::controlAt(SceneTree& tree, Vector2 point) {
    std::vector<Candidate> all;
    size_t order = 0;
    collect(tree.root(), all, 0, 0, order);
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.z < b.z;
    });
    // Back to front through the drawing order, so the first hit is the one drawn on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Control* c = it->control;
        if (c->mouseFilter == MouseFilter::IGNORE) {
            continue;
        }
        Vector2 local = c->viewportTransform().inverse().xform(point);
        if (c->hasPointLocal(local) && insideClips(*c, point)) {
            return c;
        }
    }
    return nullptr;
}

Control* GuiInput::hovered(const SceneTree& tree) {
    return stateOf(tree).hovered.get();
}

Control* GuiInput::focused(const SceneTree& tree) {
    return stateOf(tree).focused.get();
}

void GuiInput::setFocus(SceneTree& tree, Control* control) {
    stateOf(tree).focused = control;
}

void GuiInput::cancelCapture(SceneTree& tree, int finger) {
    TreeState& s = stateOf(tree);
    if (auto it = s.fingers.find(finger); it != s.fingers.end()) {
        Control* holder = it->second.capture.get();
        // Dropped before the holder is told, so a handler that cancels again finds nothing and
        // cannot recurse.
        s.fingers.erase(it);
        if (holder != nullptr) {
            holder->pointerCancelled(finger);
        }
    }
}

void GuiInput::capture(SceneTree& tree, int finger, Control* control) {
    // The previous holder hears of its loss before the new one takes over. The fresh entry names
    // no scroll list, so motion stays with the given control instead of turning into a list drag.
    cancelCapture(tree, finger);
    TreeState& s = stateOf(tree);
    s.fingers[finger].capture = control;
}

} // namespace engine
