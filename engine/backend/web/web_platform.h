#pragma once
// WebPlatform: the game in a phone's (or any) web browser, built with
// emscripten. It shares the SDL backend's pieces (the GLES 3 renderer on a
// WebGL 2 context, the SDL_mixer sound, the touch and key translation) and
// differs from the desktop platform where a page differs from a window:
//
//  - Frames come from the page's animation frames (runFrames hands the loop
//    to the browser and returns); nothing sleeps or spins.
//  - The canvas fills the page; its drawing buffer follows the page's size
//    times the device's pixel ratio, capped at MAX_BUFFER_WIDTH device pixels
//    wide so a dense phone screen does not draw three times the pixels.
//  - The page hidden (another tab, the phone locked) sends FOCUS_LOST (a
//    level in play pauses) and suspends the sound until the page is shown
//    again (FOCUS_GAINED; nothing resumes by itself).
//  - The user folder is IndexedDB-backed (mounted by the page before the
//    game starts); every file written there is copied to IndexedDB at once.
//  - The sound is suspended until the first touch; music keeps time by the
//    real clock meanwhile (SdlAudioDriver::setDeviceRunning).
//  - The page's env(safe-area-inset-*) (a notch, rounded corners; the page
//    asks for them with viewport-fit=cover) become the tree's safe area,
//    read again whenever the page changes size (a phone turned).
//  - Web addresses open in a new tab; vibrate() uses the browser's vibration
//    API where there is one.
//  - The browser's file chooser stands in for dropping files onto a window:
//    the files chosen come as FILE_DROPPED events (see pickAudioFiles).
//  - Work the game hands to the background runs in a worker of the page
//    (WebWorkerCall): a page has no threads.

#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/backend/sdl/gl_window.h"
#include "engine/core/input_event.h"
#include "engine/core/safe_area.h"
#include "engine/main/platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Servers;
class SdlInput;
class SdlAudioDriver;

class WebPlatform : public Platform {
public:
    // The widest drawing buffer, in device pixels: the game's own layout is
    // 1080 wide at most on a phone, so more pixels add only cost.
    static constexpr int MAX_BUFFER_WIDTH = 1080;
    // Where the page mounts the IndexedDB-backed user folder.
    static constexpr const char* USER_DIR = "/user";
    // The largest file the chooser takes: the game reads a song whole into
    // memory to play it, and no song of 20 minutes needs more.
    static constexpr long long MAX_PICKED_BYTES = 256LL * 1024 * 1024;

    // nullptr with a sentence in `error` when no WebGL 2 context can be had.
    static std::unique_ptr<WebPlatform> create(std::string& error);
    ~WebPlatform() override;

    // Hands the loop to the browser: the frames then come from the page's
    // animation frames. Never waits (see the definition for how it leaves).
    void runFrames(const std::function<bool(double elapsedSeconds)>& frame) override;
    void pollEvents(SceneTree& tree) override;
    void present() override;
    RenderDriver& renderDriver() override { return *driver_; }
    Vector2 viewportSize() const override;
    double realTime() const override;

    // A safe area (viewport units) in place of the page's insets: a desktop
    // browser has none, and --safe-area stands in for a phone's.
    void setSafeArea(SafeArea area) { safeAreaOverride_ = area; }

    // Sound, web addresses, vibration, the file chooser, background work and
    // the user folder into `servers`.
    void installServers(Servers& servers);

    // A file the player chose, now at `path` in the page's memory: handed to
    // the tree with the next frame's events, and removed the frame after.
    void filePicked(std::string path);

    // The drawing buffer's width and height for a page of the given CSS size
    // and device pixel ratio, capped at MAX_BUFFER_WIDTH wide.
    static void bufferSizeFor(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height);

private:
    WebPlatform();
    void fitCanvas();
    // The page's safe-area insets in CSS pixels, into pageInsets_.
    void readPageInsets();
    // The seconds since the previous frame, without waiting.
    double elapsedSinceLastFrame();
    static void runOneFrame(void* self);
    static bool onVisibilityChange(int eventType, const void* event, void* self);

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderDriver> driver_;
    std::unique_ptr<SdlInput> input_;
    std::function<bool(double)> frame_;
    Servers* installedInto_ = nullptr;
    // The sound driver installed into the servers (owned there).
    SdlAudioDriver* audio_ = nullptr;
    double cssWidth_ = 390;
    double cssHeight_ = 844;
    double lastFrame_ = 0;
    // The page's insets (CSS pixels) and the page size they were read at.
    SafeArea pageInsets_;
    double insetsWidth_ = 0;
    double insetsHeight_ = 0;
    std::optional<SafeArea> safeAreaOverride_;
    double start_ = 0;
    // FOCUS_LOST and FOCUS_GAINED for the page hidden and shown, handed to
    // the tree with the next frame's events.
    std::vector<InputEvent> focusEvents_;
    std::vector<InputEvent> pickedEvents_;
    std::vector<std::string> pickedHandedOver_;
};

} // namespace engine
