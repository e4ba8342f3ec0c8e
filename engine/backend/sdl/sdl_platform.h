#pragma once
// SdlPlatform: the game in a window. A resizable window (540x960, portrait
// 9:16, by default) drawn by the OpenGL renderer; the logical viewport is
// 1920 px tall and as wide as the window's aspect. F11 toggles full screen.
// Frames are paced by vsync where the display gives it and by a frame cap
// (60 per second by default) where it does not (Xvfb, the offscreen driver),
// so a game idling at its menu sleeps most of each frame. Game controllers
// are opened as they are plugged in and closed as they go; their buttons
// and triggers are keys (see SdlInput), and they rumble for vibrate(). Closing the window
// (or Alt+F4, Cmd+Q) ends the game. Images the game prefetches (TextureCache::prefetchFolder)
// are decoded on worker threads and uploaded in the idle time after frames.

#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/backend/sdl/gl_window.h"
#include "engine/core/safe_area.h"
#include "engine/main/platform.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _SDL_GameController SDL_GameController;

namespace engine {

struct Servers;
class SdlInput;
class ImagePreloader;
class SdlAudioOpener;
class DeferredAudioDriver;

class SdlPlatform : public Platform {
public:
    struct Options {
        // The window's title.
        std::string title;
        // Name the per-user data folder after (SDL's pref path,
        // <data home>/<organisation>/<application>); none without an
        // application name.
        std::string organisation;
        std::string application;
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        // The most frames per second drawn.
        double maxFps = 60;
        // The display's safe area to report to the tree (a desktop window
        // has none of its own; --safe-area stands in for a phone's).
        std::optional<SafeArea> safeArea;
        // Image folders under the data folder whose decoding starts before
        // the window opens (the first screen's), so that it runs while the
        // OpenGL driver loads (TextureCache::prefetchFolder).
        std::vector<std::string> prefetchFolders;
    };

    // nullptr with a sentence in `error` when no window can be opened.
    static std::unique_ptr<SdlPlatform> create(const Options& options, std::string& error);
    ~SdlPlatform() override;

    // Waits for each frame (vsync, or the frame cap) and calls `frame` with
    // the real seconds since the one before, at most a quarter of a second.
    void runFrames(const std::function<bool(double elapsedSeconds)>& frame) override;
    void pollEvents(SceneTree& tree) override;
    void present() override;
    RenderDriver& renderDriver() override { return *driver_; }
    Vector2 viewportSize() const override;
    double realTime() const override;

    // Puts the sound (see below), the hooks for web addresses and
    // vibration, and SDL's per-user folder of the organisation and
    // application named in the options (unless a folder was given) into
    // `servers`; undone when the platform goes. The sound device is opened
    // on a thread of its own meanwhile: until it is ready the sound keeps
    // time on the headless driver, and the first poll after it is ready
    // moves what plays onto the SDL driver (DeferredAudioDriver). Without a
    // device at all the headless driver stays.
    void installServers(Servers& servers);
    // Whether the sound device is still being opened.
    bool openingSound() const { return audioOpener_ != nullptr; }

    // The display's safe area from now on, told to the tree at the next
    // poll: the browser build hands in the page's safe-area insets
    // (safeAreaForScreen turns them into viewport units) whenever they
    // change, as when the phone is turned.
    void setSafeArea(SafeArea area) { safeArea_ = area; }

    void toggleFullscreen();
    bool hasVsync() const { return vsync_; }
    double framePeriod() const { return period_; }
    // Rumbles every open controller; nothing when none is connected.
    void rumble(int milliseconds);
    GlRenderDriver& glDriver() { return *driver_; }

private:
    SdlPlatform();
    Options options_;
    // Sleeps until the next frame is due; the seconds since the last one.
    double waitForFrame();
    void windowSize(int& w, int& h) const;
    // Has the preloader decode what drawing `texture` will upload.
    void prefetch(const Texture& texture);
    // Lets go of what drawing `texture` uploaded.
    void release(const Texture& texture);
    // Uploads decoded prefetched images for at most `seconds`.
    void uploadPreloaded(double seconds);
    // Once the sound device is open, plays on it.
    void takeOpenedSound();

    std::unique_ptr<ImagePreloader> preloader_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderDriver> driver_;
    std::unique_ptr<SdlInput> input_;
    std::map<int32_t, SDL_GameController*> controllers_;
    bool controllersAsked_ = false;
    bool controllersHeld_ = false;
    Servers* installedInto_ = nullptr;
    std::unique_ptr<SdlAudioOpener> audioOpener_;
    // The sound installed into the servers (they own it).
    DeferredAudioDriver* deferredAudio_ = nullptr;
    std::optional<SafeArea> safeArea_;
    bool vsync_ = false;
    double period_ = 1.0 / 60;
    uint64_t start_ = 0;
    uint64_t lastFrame_ = 0;
    uint64_t nextDue_ = 0;
};

} // namespace engine
