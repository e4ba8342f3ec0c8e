#pragma once
// GlWindow: an SDL window with an OpenGL context, shown (the game window)
// or hidden (offscreen drawing for screenshots, tests and benchmarks). It
// asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0 where a driver
// offers no desktop core profile. The video subsystem is held for as long as
// the window lives.

#include "engine/backend/sdl/gl_functions.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlWindow {
public:
    enum class Visibility { SHOWN, HIDDEN };
    enum class Api { GL_CORE_33, GLES_30 };

    struct Options {
        std::string title = "Tumblepaw";
        int width = 540;
        int height = 960;
        Visibility visibility = Visibility::SHOWN;
        bool resizable = true;
        // Use SDL's offscreen video driver (no display; Mesa draws through
        // EGL) when the video subsystem is not started yet.
        bool forceOffscreenDriver = false;
        // Which contexts to try: a browser has only OpenGL ES (WebGL 2), and
        // asking it for a desktop profile first only costs a failed attempt.
        enum class Apis { CORE_THEN_ES, ES_ONLY };
        Apis apis = Apis::CORE_THEN_ES;
    };

    // nullptr and a sentence in `error` when no window or context can be made.
    static std::unique_ptr<GlWindow> create(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    const GlFunctions& gl() const { return gl_; }
    Api api() const { return api_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe", for the log.
    std::string description() const;
    // Every window gets its own id, so textures know which context made them.
    unsigned id() const { return id_; }

    void makeCurrent();
    // Pixel size of the drawable area.
    void drawableSize(int& width, int& height) const;
    // The drawable's real size where the window system's figure is not it: a
    // page sizes its canvas's drawing buffer itself (capped on dense screens),
    // while SDL reports the page's size times the device's pixel ratio.
    void setDrawableSize(int width, int height);
    // Asks for vsync; true when the driver accepted it.
    bool setVsync(bool on);
    void swap();

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlFunctions gl_;
    Api api_ = Api::GL_CORE_33;
    unsigned id_ = 0;
    bool videoHeld_ = false;
    // Set by setDrawableSize; 0 x 0 asks SDL.
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
};

} // namespace engine
