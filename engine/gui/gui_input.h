#pragma once
// GuiInput: hands the tree's pointer events to its controls.
//
// Every Control forwards the events it gets from the tree here; the first
// one to do so for an event dispatches it for the whole tree and the others
// ignore it, so the result does not depend on which control the tree asks
// first. A press goes to the topmost visible control under it (drawing
// order: canvas layer, z index, tree order) whose mouse filter is not
// IGNORE; a full-screen control with filter STOP therefore swallows every
// press while it is visible. Once a control accepts a press it gets that
// finger's moves and its release wherever they happen. A press inside a
// ScrollContainer that turns into a drag is taken over by the container.
// An event the GUI used is marked handled, so no other node sees it.

#include "engine/core/input_event.h"
#include "engine/core/node_ref.h"

namespace engine {

class Control;
class SceneTree;

class GuiInput {
public:
    // How far (px) a finger moves before a press inside a scroll list drags it.
    static constexpr float DRAG_DEADZONE = 12.0f;

    // Called by Control::input. Dispatches `event` once per tree.
    static void forward(Control& from, const InputEvent& event);
    // Dispatches one event to the controls of `tree`; true when a control
    // used it or a STOP control was under it.
    static bool dispatch(SceneTree& tree, const InputEvent& event);

    // The topmost control under a viewport point that takes pointer input
    // (nullptr: none).
    static Control* controlAt(SceneTree& tree, Vector2 viewportPoint);
    static Control* hovered(const SceneTree& tree);
    static Control* focused(const SceneTree& tree);
    static void setFocus(SceneTree& tree, Control* control);
    // Takes a finger's capture away from whichever control holds it.
    static void cancelCapture(SceneTree& tree, int finger);
    // Gives a finger's capture to `control` (the previous holder is cancelled).
    static void capture(SceneTree& tree, int finger, Control* control);
};

} // namespace engine
