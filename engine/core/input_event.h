#pragma once
// One input event as the platform reports it: a key, a pointer (mouse or
// finger), the wheel, or a request from the system (close the window, go
// back). Keys are named as the input actions bind them ("A", "Left",
// "Home", "F11", "Escape", "Space", "Return").
//
// Every event carries the moment it happened on the platform's clock, in
// seconds (the clock the platform hands the tree each frame, see
// SceneTree::setFrameClock): the level judges a press at that moment, not
// at the fixed step that happens to see it.

#include "engine/core/math.h"

#include <string>
#include <utility>

namespace engine {

struct InputEvent {
    enum class Type {
        KEY_DOWN,
        KEY_UP,
        POINTER_DOWN,
        POINTER_UP,
        POINTER_MOTION,
        WHEEL,
        CLOSE_REQUEST,
        GO_BACK,
        // The game no longer has the player's attention: its window lost
        // the focus, or the app went to the background.
        FOCUS_LOST,
        // The window has the focus again, or the app is in front again.
        FOCUS_GAINED,
        // A file was dropped onto the window (`path`); what it means is the
        // game's to say.
        FILE_DROPPED,
    };

    Type type = Type::KEY_DOWN;
    // When it happened, platform clock seconds (0: as early as can be, so
    // events made up without a time are seen at once).
    double time = 0;
    // KEY_DOWN / KEY_UP: the key's name; `echo` for auto-repeat.
    std::string key;
    bool echo = false;
    // Pointer events: 0 for the mouse, the finger's id otherwise; the
    // position is in viewport coordinates (1920 px tall).
    int finger = 0;
    Vector2 position;
    // POINTER_MOTION: the move since the last event.
    Vector2 relative;
    // WHEEL: notches scrolled (+y away from the user).
    Vector2 wheel;
    // FILE_DROPPED: the file's path on the device.
    std::string path;

    static InputEvent make(Type type) {
        InputEvent e;
        e.type = type;
        return e;
    }
    static InputEvent keyDown(std::string keyName) {
        InputEvent e = make(Type::KEY_DOWN);
        e.key = std::move(keyName);
        return e;
    }
    static InputEvent keyUp(std::string keyName) {
        InputEvent e = make(Type::KEY_UP);
        e.key = std::move(keyName);
        return e;
    }
    static InputEvent pointerDown(Vector2 at, int fingerId = 0) {
        InputEvent e = make(Type::POINTER_DOWN);
        e.position = at;
        e.finger = fingerId;
        return e;
    }
    static InputEvent pointerUp(Vector2 at, int fingerId = 0) {
        InputEvent e = make(Type::POINTER_UP);
        e.position = at;
        e.finger = fingerId;
        return e;
    }
    static InputEvent pointerMotion(Vector2 at, Vector2 moved = {}, int fingerId = 0) {
        InputEvent e = make(Type::POINTER_MOTION);
        e.position = at;
        e.relative = moved;
        e.finger = fingerId;
        return e;
    }
    static InputEvent wheelScroll(Vector2 at, Vector2 notches) {
        InputEvent e = make(Type::WHEEL);
        e.position = at;
        e.wheel = notches;
        return e;
    }
    static InputEvent closeRequest() { return make(Type::CLOSE_REQUEST); }
    static InputEvent goBack() { return make(Type::GO_BACK); }
    static InputEvent focusLost() { return make(Type::FOCUS_LOST); }
    static InputEvent focusGained() { return make(Type::FOCUS_GAINED); }
    static InputEvent fileDropped(std::string filePath) {
        InputEvent e = make(Type::FILE_DROPPED);
        e.path = std::move(filePath);
        return e;
    }

    bool isKey() const { return type == Type::KEY_DOWN || type == Type::KEY_UP; }
    bool isPointer() const {
        return type == Type::POINTER_DOWN || type == Type::POINTER_UP || type == Type::POINTER_MOTION ||
               type == Type::WHEEL;
    }
};

} // namespace engine
