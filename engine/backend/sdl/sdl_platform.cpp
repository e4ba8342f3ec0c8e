#include "engine/backend/sdl/sdl_platform.h"

#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/sdl/image_preloader.h"
#include "engine/backend/sdl/sdl_audio_opener.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"
#include "engine/servers/deferred_audio_driver.h"
#include "engine/servers/servers.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {

double seconds(uint64_t counts) {
    return double(counts) / double(SDL_GetPerformanceFrequency());
}

} // namespace

SdlPlatform::SdlPlatform() : input_(std::make_unique<SdlInput>()) {}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const Options& options, std::string& error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->options_ = options;
    // From the start, so images asked for while the window opens are decoded meanwhile.
    p->preloader_ = std::make_unique<ImagePreloader>();
    TextureCache::instance().setPrefetcher([raw = p.get()](const Texture& t) { raw->prefetch(t); });
    TextureCache::instance().setReleaser([raw = p.get()](const Texture& t) { raw->release(t); });
    for (const std::string& folder : options.prefetchFolders) {
        TextureCache::instance().prefetchFolder(folder);
    }
    // Touches are delivered as touches; the mouse is not turned into touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    GlWindow::Options wo;
    wo.title = options.title;
    wo.width = options.width;
    wo.height = options.height;
    p->safeArea_ = options.safeArea;
    {
        StartupTimes::Scope scope("window and OpenGL context");
        p->window_ = GlWindow::create(wo, error);
    }
    if (!p->window_) {
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing; a window
    // nobody can see is no window, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcmp(asked, driver) != 0)) {
        error = "no display to open a window on";
        return nullptr;
    }
    {
        StartupTimes::Scope scope("renderer set-up");
        p->driver_ = GlRenderDriver::create(*p->window_, GlRenderDriver::TargetSize::WINDOW_DRAWABLE, error);
    }
    if (!p->driver_) {
        return nullptr;
    }
    p->driver_->textures().setPreloader(p->preloader_.get());
    if (options.fullscreen) {
        p->toggleFullscreen();
    }

    // Vsync paces the frames where the display has it; the frame cap runs
    // anyway, at the display's rate when vsync works and it is faster.
    p->vsync_ = p->window_->setVsync(true);
    double fps = options.maxFps > 0 ? options.maxFps : 60;
    SDL_DisplayMode mode;
    if (p->vsync_ && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > fps) {
        fps = mode.refresh_rate;
    }
    p->period_ = 1.0 / fps;
    logError("video: " + p->window_->description() + (p->vsync_ ? ", vsync on" : ", no vsync") +
             ", frames capped at " + std::to_string(int(fps + 0.5)) + " per second");
    p->start_ = p->lastFrame_ = p->nextDue_ = SDL_GetPerformanceCounter();
    return p;
}

void SdlPlatform::installServers(Servers& servers) {
    // After the window: the video system is up on this thread, which SDL
    // wants before the audio subsystem starts on another.
    auto deferred = std::make_unique<DeferredAudioDriver>(std::make_unique<HeadlessAudioDriver>());
    deferredAudio_ = deferred.get();
    servers.audio.setDriver(std::move(deferred));
    audioOpener_ = std::make_unique<SdlAudioOpener>(SdlAudioDriver::Options{});
    OsHooks hooks;
    hooks.openUrl = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            logError("os: cannot open " + url + ": " + SDL_GetError());
        }
    };
    hooks.vibrate = [this](int milliseconds) { rumble(milliseconds); };
    servers.os.setHooks(std::move(hooks));
    if (!options_.application.empty()) {
        if (char* pref = SDL_GetPrefPath(options_.organisation.c_str(), options_.application.c_str())) {
            servers.storage.setUserDir(pref, Storage::Override::IfUnset);
            SDL_free(pref);
        }
    }
    installedInto_ = &servers;
}

SdlPlatform::~SdlPlatform() {
    // Waits for an opening still under way, and closes what it opened.
    audioOpener_.reset();
    if (installedInto_ != nullptr) {
        installedInto_->os.setHooks({});
        installedInto_->audio.setDriver(nullptr);
    }
    for (auto& [id, c] : controllers_) {
        SDL_GameControllerClose(c);
    }
    if (controllersHeld_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    TextureCache::instance().setPrefetcher({});
    TextureCache::instance().setReleaser({});
    if (driver_) {
        driver_->textures().setPreloader(nullptr);
    }
    preloader_.reset();
    driver_.reset();
    window_.reset();
}

void SdlPlatform::runFrames(const std::function<bool(double elapsedSeconds)>& frame) {
    while (frame(waitForFrame())) {
    }
}

double SdlPlatform::waitForFrame() {
    uint64_t freq = SDL_GetPerformanceFrequency();
    auto periodCounts = uint64_t(period_ * double(freq));
    nextDue_ += periodCounts;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now > nextDue_ + periodCounts) {
        // Far behind (a stall): start the schedule afresh instead of racing.
        nextDue_ = now;
    }
    // Sleep through most of the wait, then yield for the last bit, which
    // sleeping could overshoot. Linux wakes a sleeper well within 0.3 ms, so
    // the spin at the end stays a small part of a frame.
    while ((now = SDL_GetPerformanceCounter()) < nextDue_) {
        double left = seconds(nextDue_ - now);
        if (left > 0.0005) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0003));
        } else {
            std::this_thread::yield();
        }
    }
    double delta = seconds(now - lastFrame_);
    lastFrame_ = now;
    return std::min(delta, 0.25);
}

void SdlPlatform::windowSize(int& w, int& h) const {
    SDL_GetWindowSize(window_->window(), &w, &h);
}

Vector2 SdlPlatform::viewportSize() const {
    int w = 0, h = 0;
    windowSize(w, h);
    return viewportForWindow(w, h);
}

double SdlPlatform::realTime() const {
    return seconds(SDL_GetPerformanceCounter() - start_);
}

void SdlPlatform::toggleFullscreen() {
    SDL_Window* w = window_->window();
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::rumble(int milliseconds) {
    for (auto& [id, c] : controllers_) {
        SDL_GameControllerRumble(c, 0xC000, 0xC000, Uint32(std::max(0, milliseconds)));
    }
}

void SdlPlatform::takeOpenedSound() {
    if (!audioOpener_ || !audioOpener_->done()) {
        return;
    }
    SdlAudioOpener::Result opened = audioOpener_->take();
    audioOpener_.reset();
    StartupTimes::instance().add("sound device (own thread)", opened.seconds);
    for (const std::string& line : opened.lines) {
        logError(line);
    }
    if (!opened.driver) {
        logError("audio: " + opened.error + "; sound is simulated without a device");
        return;
    }
    // Only while the sound installed is still ours.
    if (installedInto_ != nullptr && &installedInto_->audio.driver() == deferredAudio_) {
        deferredAudio_->handOver(std::move(opened.driver));
        StartupTimes::instance().mark("sound device playing");
    }
}

void SdlPlatform::pollEvents(SceneTree& tree) {
    takeOpenedSound();
    int w = 0, h = 0;
    windowSize(w, h);
    input_->setGeometry(Vector2(float(w), float(h)), viewportForWindow(w, h));
    input_->setAccumulateMotion(servers().input.isUsingAccumulatedInput());
    input_->setClock(realTime(), SDL_GetTicks());
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                windowSize(w, h);
                input_->setGeometry(Vector2(float(w), float(h)), viewportForWindow(w, h));
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The tree lets go of held keys and tells the game, which
                // pauses a running level.
                input_->flush(events);
                events.push_back(InputEvent::focusLost());
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                input_->flush(events);
                events.push_back(InputEvent::focusGained());
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // A phone putting the app away; the tree counts a repeated loss once.
            input_->flush(events);
            events.push_back(InputEvent::focusLost());
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input_->flush(events);
            events.push_back(InputEvent::focusGained());
            break;
        case SDL_DROPFILE:
            if (e.drop.file != nullptr) {
                events.push_back(InputEvent::fileDropped(e.drop.file));
                SDL_free(e.drop.file);
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && e.key.repeat == 0) {
                toggleFullscreen();
            }
            input_->translate(e, events);
            break;
        case SDL_QUIT:
            // The window's close button, Alt+F4 or Cmd+Q. On the desktop it
            // always ends the game, whatever the tree's quit-on-close-request
            // setting says: that setting is the phone's (a system close
            // request, the back button), where the game stays open. The
            // request still reaches the tree's closeRequested listeners.
            input_->translate(e, events);
            if (!tree.isQuitting()) {
                tree.quit(0);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            input_->forgetController(e.cdevice.which, events);
            // Its buttons held down would stay held otherwise.
            servers().input.releaseAll();
            break;
        default:
            input_->translate(e, events);
            break;
        }
    }
    input_->flush(events);
    for (const InputEvent& ev : events) {
        tree.pushInputEvent(ev);
    }
    tree.setViewportSize(viewportSize());
    if (safeArea_) {
        tree.setSafeArea(*safeArea_);
    }
}

void SdlPlatform::present() {
    driver_->present();
    if (!controllersAsked_ && !audioOpener_) {
        // After the first frame is on screen: the window need not wait for
        // the controller database. Controllers plugged in already arrive as
        // plugged-in events with the next poll. Not while the sound device
        // is opened on its thread: SDL's start of a subsystem is not safe
        // on two threads at once.
        controllersAsked_ = true;
        StartupTimes::Scope scope("game controllers");
        controllersHeld_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    // Most of a frame is idle; a few milliseconds of it bring the images
    // of a coming screen to the GPU, in the order they were asked for.
    uploadPreloaded(0.004);
    // After the first frame, if no text has made it yet: the glyph page
    // the first text needs (nothing to do on any later frame).
    driver_->glyphs().reservePage();
}

void SdlPlatform::prefetch(const Texture& texture) {
    // An image drawn from an atlas page brings its page: decoding its own
    // file would fill memory with pixels nothing draws. Before the renderer
    // exists (images asked for while the window opens) it is the file.
    preloader_->preload(driver_ ? driver_->drawnFrom(texture) : texture);
}

void SdlPlatform::release(const Texture& texture) {
    if (driver_) {
        driver_->textures().release(driver_->drawnFrom(texture));
    }
}

void SdlPlatform::uploadPreloaded(double budget) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(budget));
    GlTextureStore& store = driver_->textures();
    // First what is half uploaded (a page going up by bands), then what
    // the workers have decoded since.
    if (!store.continueUploads(deadline) || preloader_->pending() == 0) {
        return;
    }
    for (const Texture& texture : preloader_->ready()) {
        if (std::chrono::steady_clock::now() >= deadline || !store.upload(texture, deadline)) {
            break;
        }
    }
}

} // namespace engine
