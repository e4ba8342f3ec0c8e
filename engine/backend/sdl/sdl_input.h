#pragma once
// SdlInput: turns SDL's events into the engine's input events. Keys are
// named by their physical position (scan codes: "A", "Left", "Home",
// "F11", "Space", "Return"), so the lanes sit under the same fingers on
// every keyboard layout. Mouse and touch become pointer events in viewport
// coordinates: the mouse is pointer 0, each finger down gets its own id from
// 1 on for as long as it touches, so several fingers press several buttons.
// The mouse events SDL makes up from touches are dropped (the touch itself
// is delivered). Motions of one frame are merged per pointer when the input
// server accumulates input. Each event is stamped with the moment SDL
// took it in (its millisecond timestamp), moved onto the platform's clock.
//
// Game controller buttons are keys too, named "Pad" and the button's place
// on the standard pad ("PadA", "PadB", "PadX", "PadY", "PadLeftShoulder",
// "PadDpadUp", "PadStart", ...); each trigger is a key ("PadLeftTrigger",
// "PadRightTrigger") that goes down when pulled past half way and up when
// let back below a quarter, so a trigger resting near the threshold does not
// chatter.

#include "engine/core/input_event.h"
#include "engine/core/math.h"

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace engine {

// The engine's name of a key, from its scan code ("" for keys without one).
std::string keyNameOf(SDL_Scancode scancode);
// The engine's name of a game controller button ("" for none).
std::string padButtonName(int button);

// A point of the window (in window coordinates) in the logical viewport.
Vector2 windowToViewport(Vector2 windowPoint, Vector2 windowSize, Vector2 viewportSize);

// The logical viewport of a window: 1920 px tall, as wide as its aspect.
Vector2 viewportForWindow(int windowWidth, int windowHeight);

class SdlInput {
public:
    // The window's size in window coordinates and the viewport it shows.
    void setGeometry(Vector2 windowSize, Vector2 viewportSize);
    void setAccumulateMotion(bool on) { accumulate_ = on; }
    // The platform's clock (seconds) and SDL's millisecond ticks read at the
    // same moment: event timestamps are moved onto the platform's clock by
    // their distance from those ticks.
    void setClock(double platformNow, uint32_t ticksNow);
    // An SDL timestamp on the platform's clock.
    double eventTime(uint32_t timestamp) const;

    // Translates one SDL event, appending what it gives to `out`.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Appends the merged motions still waiting; call once per frame.
    void flush(std::vector<InputEvent>& out);

    size_t fingersDown() const { return fingers_.size(); }
    // A controller went away: the triggers it held are let go.
    void forgetController(SDL_JoystickID controller, std::vector<InputEvent>& out);

private:
    int fingerId(SDL_FingerID finger, bool create);
    void queueMotion(InputEvent motion, std::vector<InputEvent>& out);

    Vector2 window_{540, 960};
    Vector2 viewport_{1080, 1920};
    bool accumulate_ = true;
    double clockNow_ = 0;
    uint32_t ticksNow_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    // Triggers held down, by controller and axis.
    std::map<std::pair<SDL_JoystickID, int>, bool> triggers_;
    // Merged motions, by pointer, in the order pointers first moved.
    std::vector<InputEvent> pendingMotion_;
};

} // namespace engine
