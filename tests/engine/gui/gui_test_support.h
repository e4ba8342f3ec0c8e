/*
 * Gives GUI tests a fixture that builds controls, hands them to the tree and plays input to them.
 * The helpers return plain pointers while the tree keeps ownership. An event is queued and then
 * delivered by running a frame, so a click takes two frames.
 */
#pragma once
// A scene tree driven by pointer events, one frame per event, for the GUI tests.

#include "engine/gui/control.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {

class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() { resetServers(); }

    template <class T> T* add(std::unique_ptr<T> node, Node* parent = nullptr) {
        return (parent != nullptr ? parent : tree.root())->addChild(std::move(node));
    }
    // `rect` is relative to the parent, and it is set before the control enters the tree.
    template <class T> T* place(std::unique_ptr<T> control, Rect2 rect, Node* parent = nullptr) {
        control->position = rect.position;
        control->setSize(rect.size);
        return add(std::move(control), parent);
    }

    void send(const InputEvent& event) {
        tree.pushInputEvent(event);
        tree.iterate(1.0 / 60.0);
    }
    void press(Vector2 at, int finger = 0) { send(InputEvent::pointerDown(at, finger)); }
    void release(Vector2 at, int finger = 0) { send(InputEvent::pointerUp(at, finger)); }
    void move(Vector2 at, int finger = 0) { send(InputEvent::pointerMotion(at, {}, finger)); }
    void click(Vector2 at, int finger = 0) {
        press(at, finger);
        release(at, finger);
    }

    SceneTree tree;
};

} // namespace engine::testing
