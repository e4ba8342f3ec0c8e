#pragma once
// Platform: what the main loop needs from the machine it runs on. The
// headless backend (virtual clock, scripted input, no window), the SDL
// backend (window, real clock) and the browser backend (frames driven by
// the page) each implement it.

#include "engine/core/math.h"
#include "engine/scene/scene_tree.h"

#include <functional>
#include <optional>

namespace engine {

class RenderDriver;

class Platform {
public:
    virtual ~Platform() = default;

    // Calls `frame` each time a frame is due, with the seconds since the
    // previous one, until it returns false. The desktop measures real time
    // and sleeps between frames (its frame cap); the headless platform calls
    // back to back with its fixed virtual frame time; the browser calls from
    // the page's animation frames. Nothing else in the engine waits.
    virtual void runFrames(const std::function<bool(double elapsedSeconds)>& frame) = 0;
    // Hands the events that arrived since the last call to the tree
    // (SceneTree::pushInputEvent) and keeps its viewport size current.
    virtual void pollEvents(SceneTree& tree) = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // The driver frames are drawn with; may be a null driver.
    virtual RenderDriver& renderDriver() = 0;
    // The logical viewport: 1920 px tall, as wide as the window's aspect asks.
    virtual Vector2 viewportSize() const = 0;
    // The most fixed steps of 1/60 s one frame may run (nothing: every step
    // the frame's time asks for). A real clock caps them so that a stall
    // cannot spiral into ever slower frames; a virtual clock owes the game
    // every step of the time it runs.
    virtual std::optional<int> maxStepsPerFrame() const { return SceneTree::MAX_STEPS_PER_FRAME; }
    // Real seconds since the platform started (for diagnostics only; game
    // code reads time from the tree).
    virtual double realTime() const = 0;
    // Where the frame about to run ends on the clock that stamps the input
    // events (InputEvent::time): the real clock, unless the platform keeps
    // a clock of its own.
    virtual double eventClock() const { return realTime(); }
};

} // namespace engine
