#pragma once
// Platform: what the main loop needs from the machine it runs on. The
// headless backend (virtual clock, scripted input, no window) and the SDL
// backend (window, real clock) each implement it.

#include "engine/core/math.h"

#include <functional>

namespace engine {

class SceneTree;
class RenderDriver;

class Platform {
public:
    virtual ~Platform() = default;

    // Waits until the next frame is due and returns the seconds since the
    // previous one (a virtual clock returns its fixed frame time at once).
    virtual double nextFrame() = 0;
    // Calls `frame` each time a frame is due, with the seconds since the
    // previous one, until it returns false. Desktop and headless platforms
    // wait with nextFrame(); the browser's calls it from its animation frames
    // and returns at once.
    virtual void runFrames(const std::function<bool(double elapsedSeconds)>& frame) {
        while (frame(nextFrame())) {
        }
    }
    // Hands the events that arrived since the last call to the tree
    // (SceneTree::pushInputEvent) and keeps its viewport size current.
    virtual void pollEvents(SceneTree& tree) = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // The driver frames are drawn with; may be a null driver.
    virtual RenderDriver& renderDriver() = 0;
    // The logical viewport: 1920 px tall, as wide as the window's aspect asks.
    virtual Vector2 viewportSize() const = 0;
    // Real seconds since the platform started (for diagnostics only; game
    // code reads time from the tree).
    virtual double realTime() const = 0;
};

} // namespace engine
