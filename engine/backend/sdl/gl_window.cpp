/*
 * create() builds a window in steps: video subsystem, window, context, GL functions, id. Each step
 * records what it acquired in the object, so an early return leaves the clean-up to the
 * destructor, which checks what is there and undoes it in reverse. The remaining methods are thin
 * calls to SDL; description() and setVsync() act on the current context, so makeCurrent() comes
 * first when there are several windows.
 */
#include "engine/backend/sdl/gl_window.h"

#include "engine/backend/sdl/leak_check_pause.h"
#include "engine/core/startup_times.h"

#include <SDL.h>

#include <atomic>

namespace engine {

namespace {

// Starts at 1, so the 0 that id_ holds by default does not match the first window made.
std::atomic<unsigned> nextWindowId{1};

void requestContext(GlWindow::Api api) {
    // SDL keeps these attributes globally and reads them when a window and its context are
    // created. Resetting them first keeps a failed attempt or another window's settings from
    // leaking into this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil buffer is asked for; SDL may still choose a format that has one.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    if (api == GlWindow::Api::GL_CORE_33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
}

} // namespace

std::unique_ptr<GlWindow> GlWindow::create(const Options& options, std::string& error) {
    // Mesa keeps what it allocates here (driver options, dispatch tables) to
    // the end of the process.
    LeakCheckPause driverSetUp;
    std::unique_ptr<GlWindow> w(new GlWindow());
    // SDL picks its video driver when the subsystem starts, so the hint is of use only before
    // that. The override priority puts it above an environment variable.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && options.forceOffscreenDriver) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    int started;
    {
        StartupTimes::Scope scope("video system");
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after a successful start. SDL counts the starts of a subsystem, so the destructor's
    // quit must match exactly one of them.
    w->videoHeld_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visibility == Visibility::HIDDEN ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // Desktop core first; OpenGL ES 3 where the driver has no core profile.
    for (Api api : {Api::GL_CORE_33, Api::GLES_30}) {
        if (api == Api::GL_CORE_33 && options.apis == Options::Apis::ES_ONLY) {
            continue;
        }
        requestContext(api);
        {
            StartupTimes::Scope scope("window");
            w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        }
        if (w->window_ == nullptr) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        {
            StartupTimes::Scope scope("OpenGL context");
            w->context_ = SDL_GL_CreateContext(w->window_);
        }
        if (w->context_ != nullptr) {
            w->api_ = api;
            break;
        }
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // Cleared so that the next attempt, or the destructor, does not meet a window already
        // destroyed.
        w->window_ = nullptr;
    }
    if (w->context_ == nullptr) {
        return nullptr;
    }
    std::string missing;
    // Creating the context has also made it current, which looking up GL functions needs on some
    // platforms.
    if (!w->gl_.load(missing)) {
        error = "the OpenGL driver lacks " + missing;
        return nullptr;
    }
    w->id_ = nextWindowId++;
    // A failed first attempt may have left its message here although the second one succeeded.
    error.clear();
    return w;
}

GlWindow::~GlWindow() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoHeld_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string GlWindow::description() const {
    auto text = [this](GLenum what) {
        const GLubyte* s = gl_.GetString(what);
        return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    // An OpenGL ES version string already begins with "OpenGL ES", so only the desktop one gets
    // the prefix.
    return std::string(api_ == Api::GL_CORE_33 ? "OpenGL " : "") + text(GL_VERSION) + " on " +
           text(GL_RENDERER) + " (" + SDL_GetCurrentVideoDriver() + " video)";
}

void GlWindow::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlWindow::drawableSize(int& width, int& height) const {
    // Both sides must be positive for the override to hold: after setDrawableSize(800, 0) SDL is
    // asked for both.
    if (drawableWidth_ > 0 && drawableHeight_ > 0) {
        width = drawableWidth_;
        height = drawableHeight_;
        return;
    }
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::setDrawableSize(int width, int height) {
    drawableWidth_ = width;
    drawableHeight_ = height;
}

bool GlWindow::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        return false;
    }
    // Reads the interval back, so a driver that takes the call but keeps another interval is
    // reported as a refusal.
    return SDL_GL_GetSwapInterval() == (on ? 1 : 0);
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine
