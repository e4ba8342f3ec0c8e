#include "engine/backend/web/web_platform.h"

#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/sdl/sdl_audio_driver.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/web/drawing_buffer.h"
#include "engine/backend/web/web_worker_call.h"
#include "engine/core/log.h"
#include "engine/core/screen_shape.h"
#include "engine/servers/servers.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace engine {

namespace {

constexpr const char* CANVAS = "#canvas";
// Written with the core data package by the site's build (tools/web).
constexpr const char* TRACK_MANIFEST = "tracks.json";

// Copies the user folder to IndexedDB. The browser's file system keeps files
// in memory; only this makes a save outlive the tab.
void syncUserFolder() {
    // clang-format off
    EM_ASM({
        if (Module.userFolderSyncing) { Module.userFolderSyncAgain = true; return; }
        Module.userFolderSyncing = true;
        var run = function() {
            FS.syncfs(false, function(err) {
                if (err) { console.warn("storage: cannot copy the save to IndexedDB: " + err); }
                if (Module.userFolderSyncAgain) { Module.userFolderSyncAgain = false; run(); return; }
                Module.userFolderSyncing = false;
                Module.userFolderSynced = (Module.userFolderSynced || 0) + 1;
            });
        };
        run();
    });
    // clang-format on
}

void openInNewTab(const std::string& url) {
    // clang-format off
    EM_ASM({
        var w = window.open(UTF8ToString($0), "_blank", "noopener");
        if (!w) { console.warn("os: the browser blocked opening " + UTF8ToString($0)); }
    }, url.c_str());
    // clang-format on
}

void vibrateFor(int milliseconds) {
    // Phones without the vibration API (and desktops) simply do nothing.
    emscripten_vibrate(std::max(0, milliseconds));
}

// Suspends or resumes the page's sound. SDL keeps its audio context on
// Module.SDL2; it may not exist yet (no sound opened).
void setSoundSuspended(bool suspended) {
    // clang-format off
    EM_ASM({
        var ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) { return; }
        if ($0) { ctx.suspend(); } else if (ctx.state !== "running") { ctx.resume(); }
    }, suspended ? 1 : 0);
    // clang-format on
}

// Seconds the page's sound has played since the start of the buffer SDL's
// script processor filled last, on the audio context's clock, which runs
// with the sound hardware whatever the page's thread is doing (NaN until a
// buffer has been filled). Each fill learns when its buffer will play
// (playbackTime); SDL's handler is wrapped once to note it.
double soundPlayedSinceLastMix() {
    // clang-format off
    return EM_ASM_DOUBLE({
        var audio = Module.SDL2 && Module.SDL2.audio;
        var ctx = Module.SDL2 && Module.SDL2.audioContext;
        var node = audio && audio.scriptProcessorNode;
        if (!ctx || !node) { return NaN; }
        if (!node.tumblepawTimed) {
            var mix = node.onaudioprocess;
            node.onaudioprocess = function (e) {
                node.tumblepawPlaysAt = e.playbackTime;
                mix(e);
            };
            node.tumblepawTimed = true;
        }
        if (node.tumblepawPlaysAt === undefined) { return NaN; }
        return ctx.currentTime - node.tumblepawPlaysAt;
    });
    // clang-format on
}

// Whether the page's sound plays: false until the first touch (browsers
// keep it suspended until then) and while the page is hidden.
bool soundRunning() {
    // clang-format off
    return EM_ASM_INT({
        var ctx = Module.SDL2 && Module.SDL2.audioContext;
        return !ctx || ctx.state === "running" ? 1 : 0;
    }) != 0;
    // clang-format on
}

// Seconds the page's audio context adds after SDL hands it a buffer: its
// own processing (baseLatency) and the way out to the speaker
// (outputLatency). Browsers that do not report one of them count it as 0.
double soundContextDelay() {
    // clang-format off
    return EM_ASM_DOUBLE({
        var ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) { return 0; }
        var base = typeof ctx.baseLatency === "number" ? ctx.baseLatency : 0;
        var out = typeof ctx.outputLatency === "number" ? ctx.outputLatency : 0;
        return base + out;
    });
    // clang-format on
}

// One of the page's env(safe-area-inset-*) in CSS pixels (side 0 left, 1
// top, 2 right, 3 bottom), read off a hidden element padded by them: script
// cannot ask for env() values directly. 0 where the browser has none.
double pageSafeInset(int side) {
    // clang-format off
    return EM_ASM_DOUBLE({
        var probe = Module.safeAreaProbe;
        if (!probe) {
            probe = document.createElement("div");
            probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
                "pointer-events:none;padding-left:env(safe-area-inset-left,0px);" +
                "padding-top:env(safe-area-inset-top,0px);padding-right:env(safe-area-inset-right,0px);" +
                "padding-bottom:env(safe-area-inset-bottom,0px)";
            document.body.appendChild(probe);
            Module.safeAreaProbe = probe;
        }
        var style = getComputedStyle(probe);
        // (No array literal: its commas would split the macro's arguments.)
        var value = $0 == 0 ? style.paddingLeft : $0 == 1 ? style.paddingTop : $0 == 2 ? style.paddingRight : style.paddingBottom;
        var px = parseFloat(value);
        return isFinite(px) && px > 0 ? px : 0;
    }, side);
    // clang-format on
}

// The one platform of the page, which the page's file chooser reports to.
WebPlatform* thePlatform = nullptr;

// The page's chooser of audio files: a hidden file input, made when the
// platform starts (so the page's tests can hand it files). Each file chosen
// is copied into a folder of its own in the in-memory file system and
// handed to the game as if it had been dropped onto the window; the game
// copies it into the player's music folder. Nothing leaves the page. The
// file's name comes from the browser and is only a name: the characters
// that would make it a path are replaced.
void makeAudioFilePicker() {
    // clang-format off
    EM_ASM({
        if (Module.tumblepawPicker) return;
        var input = document.createElement("input");
        input.type = "file";
        input.id = "audio-files";
        input.multiple = true;
        input.accept = "audio/*,.mp3,.wav";
        input.style.display = "none";
        input.addEventListener("change", function () {
            var files = Array.prototype.slice.call(input.files || []);
            input.value = "";
            var next = function (i) {
                if (i >= files.length) return;
                var file = files[i];
                if (file.size > $0) {
                    console.warn("page: " + file.name + " is too large to be a song (" + file.size + " bytes)");
                    next(i + 1);
                    return;
                }
                file.arrayBuffer().then(function (bytes) {
                    var name = "";
                    for (var k = Math.max(0, file.name.length - 200); k < file.name.length; ++k) {
                        var c = file.name.charCodeAt(k);
                        name += c < 32 || c === 47 || c === 92 ? "_" : file.name.charAt(k);
                    }
                    if (name === "" || name === "." || name === "..") name = "song";
                    var folder = "/tmp/picked/" + (Module.tumblepawPicked = (Module.tumblepawPicked || 0) + 1);
                    FS.mkdirTree(folder);
                    FS.writeFile(folder + "/" + name, new Uint8Array(bytes));
                    Module.ccall("tumblepaw_file_picked", null, ["string"], [folder + "/" + name]);
                }).catch(function (err) {
                    console.warn("page: cannot read " + file.name + " (" + err + ")");
                }).then(function () { next(i + 1); });
            };
            next(0);
        });
        document.body.appendChild(input);
        Module.tumblepawPicker = input;
    }, static_cast<double>(WebPlatform::MAX_PICKED_BYTES));
    // clang-format on
}

// Opens the chooser. Browsers open one only in answer to a touch or a
// click; the game asks in the frame after the player's touch, well within
// the time browsers allow for it.
void pickAudioFiles() {
    // clang-format off
    EM_ASM({
        if (Module.tumblepawPicker) Module.tumblepawPicker.click();
    });
    // clang-format on
}

} // namespace

// Called by the page for each file the player chose (see pickAudioFiles).
extern "C" EMSCRIPTEN_KEEPALIVE void tumblepaw_file_picked(const char* path) {
    if (thePlatform != nullptr && path != nullptr) {
        thePlatform->filePicked(path);
    }
}

void WebPlatform::filePicked(std::string path) {
    pickedEvents_.push_back(InputEvent::fileDropped(std::move(path)));
}

WebPlatform::WebPlatform() : input_(std::make_unique<SdlInput>()) {}

std::unique_ptr<WebPlatform> WebPlatform::create(std::string& error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform());
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    emscripten_get_element_css_size(CANVAS, &p->cssWidth_, &p->cssHeight_);
    GlWindow::Options wo;
    wo.width = std::max(1, int(p->cssWidth_));
    wo.height = std::max(1, int(p->cssHeight_));
    wo.resizable = false;
    wo.apis = GlWindow::Options::Apis::ES_ONLY;
    p->window_ = GlWindow::create(wo, error);
    if (!p->window_) {
        return nullptr;
    }
    p->fitCanvas();
    p->driver_ = GlRenderDriver::create(*p->window_, GlRenderDriver::TargetSize::WINDOW_DRAWABLE, error);
    if (!p->driver_) {
        return nullptr;
    }
    emscripten_set_visibilitychange_callback(
        p.get(), EM_FALSE, [](int type, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
            (void)type;
            auto* platform = static_cast<WebPlatform*>(self);
            platform->focusEvents_.push_back(e->hidden ? InputEvent::focusLost() : InputEvent::focusGained());
            if (e->hidden) {
                setSoundSuspended(true);
                // A hidden page gets no animation frames; a slow timer still runs
                // the frame that pauses the level, and keeps the save's sync going.
                emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 250);
            } else {
                setSoundSuspended(false);
                emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
            }
            return EM_FALSE;
        });
    logError("video: " + p->window_->description());
    thePlatform = p.get();
    p->start_ = p->lastFrame_ = emscripten_get_now() / 1000.0;
    return p;
}

WebPlatform::~WebPlatform() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (thePlatform == this) {
        thePlatform = nullptr;
    }
    if (installedInto_ != nullptr) {
        installedInto_->os.setHooks({});
        installedInto_->audio.setDriver(nullptr);
        audio_ = nullptr;
        installedInto_->storage.setAfterUserWrite(nullptr);
        installedInto_->storage.lateTracks().clear();
    }
    driver_.reset();
    window_.reset();
}

void WebPlatform::installServers(Servers& servers) {
    std::string error;
    SdlAudioDriver::Options audio;
    // The page's sound is mixed on the main thread between frames, so the
    // buffer must cover a frame that runs late; 2048 frames is 46 ms.
    audio.bufferFrames = 2048;
    // That callback comes when the page has time for it, not when the sound
    // needs it: the browser's audio clock says what is heard.
    audio.playedSinceLastMix = soundPlayedSinceLastMix;
    if (auto driver = SdlAudioDriver::open(audio, error)) {
        audio_ = driver.get();
        servers.audio.setDriver(std::move(driver));
    } else {
        logError("audio: " + error + "; sound is simulated without a device");
        servers.audio.setDriver(std::make_unique<HeadlessAudioDriver>());
    }
    OsHooks hooks;
    hooks.openUrl = openInNewTab;
    hooks.vibrate = vibrateFor;
    makeAudioFilePicker();
    hooks.pickAudioFiles = pickAudioFiles;
    hooks.callInBackground = [](const std::string& program, const std::string& function,
                                std::string request) {
        return std::unique_ptr<BackgroundCall>(new WebWorkerCall(program, function, std::move(request)));
    };
    servers.os.setHooks(std::move(hooks));
    servers.storage.setUserDir(USER_DIR, Storage::Override::IfUnset);
    // The tracks come after the start (the page fetches them in the
    // background); their lengths come with the core data.
    if (auto manifest = servers.storage.readDataFile(TRACK_MANIFEST)) {
        if (!servers.storage.lateTracks().load(*manifest)) {
            logError(std::string("storage: ") + TRACK_MANIFEST +
                     " is not a track manifest; tracks are read as they are");
        }
    }
    servers.storage.setAfterUserWrite([](const std::filesystem::path&) { syncUserFolder(); });
    installedInto_ = &servers;
}

void WebPlatform::bufferSizeFor(double cssWidth, double cssHeight, double pixelRatio, int& width,
                                int& height) {
    DrawingBuffer size = drawingBufferFor(cssWidth, cssHeight, pixelRatio, MAX_BUFFER_WIDTH);
    width = size.width;
    height = size.height;
}

void WebPlatform::fitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(CANVAS, &w, &h);
    if (w >= 1 && h >= 1) {
        cssWidth_ = w;
        cssHeight_ = h;
    }
    if (cssWidth_ != insetsWidth_ || cssHeight_ != insetsHeight_) {
        readPageInsets();
    }
    int bw = 0, bh = 0;
    bufferSizeFor(cssWidth_, cssHeight_, emscripten_get_device_pixel_ratio(), bw, bh);
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(CANVAS, &cw, &ch);
    if (cw != bw || ch != bh) {
        emscripten_set_canvas_element_size(CANVAS, bw, bh);
    }
    // The frame is drawn to the buffer's own size, not SDL's page size times
    // the pixel ratio, which is larger where the buffer is capped.
    if (window_) {
        window_->setDrawableSize(bw, bh);
    }
}

void WebPlatform::readPageInsets() {
    insetsWidth_ = cssWidth_;
    insetsHeight_ = cssHeight_;
    SafeArea insets{float(pageSafeInset(0)), float(pageSafeInset(1)), float(pageSafeInset(2)),
                    float(pageSafeInset(3))};
    if (insets != pageInsets_) {
        pageInsets_ = insets;
        std::ostringstream line;
        line << "video: the page's safe-area insets are " << insets.left << ", " << insets.top << ", "
             << insets.right << ", " << insets.bottom << " CSS pixels";
        logError(line.str());
    }
}

double WebPlatform::elapsedSinceLastFrame() {
    double now = emscripten_get_now() / 1000.0;
    double delta = now - lastFrame_;
    lastFrame_ = now;
    // A page shown again after a while does not run a quarter hour of game.
    return std::clamp(delta, 0.0, 0.25);
}

void WebPlatform::runOneFrame(void* self) {
    auto* platform = static_cast<WebPlatform*>(self);
    if (!platform->frame_(platform->elapsedSinceLastFrame())) {
        emscripten_cancel_main_loop();
    }
}

void WebPlatform::runFrames(const std::function<bool(double elapsedSeconds)>& frame) {
    frame_ = frame;
    lastFrame_ = emscripten_get_now() / 1000.0;
    // The browser calls runOneFrame from its animation frames. This call does
    // not return to its caller: emscripten leaves the calling function by a
    // JavaScript exception that unwinds no C++ frame, so the tree and the loop
    // of main() stay alive for the frames to come.
    emscripten_set_main_loop_arg(&WebPlatform::runOneFrame, this, 0, EM_TRUE);
}

Vector2 WebPlatform::viewportSize() const {
    return viewportForWindow(std::max(1, int(cssWidth_ + 0.5)), std::max(1, int(cssHeight_ + 0.5)));
}

double WebPlatform::realTime() const {
    return emscripten_get_now() / 1000.0 - start_;
}

void WebPlatform::pollEvents(SceneTree& tree) {
    fitCanvas();
    if (audio_ != nullptr) {
        audio_->setDeviceRunning(soundRunning());
        audio_->setReportedDelay(soundContextDelay());
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    input_->setGeometry(Vector2(float(w), float(h)), viewportSize());
    input_->setAccumulateMotion(servers().input.isUsingAccumulatedInput());
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        input_->translate(e, events);
    }
    input_->flush(events);
    // The page hidden or shown again since the last frame.
    events.insert(events.end(), focusEvents_.begin(), focusEvents_.end());
    focusEvents_.clear();
    // The chosen files handed over last frame have been copied by now.
    for (const std::string& done : pickedHandedOver_) {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(done).parent_path(), error);
    }
    pickedHandedOver_.clear();
    for (InputEvent& picked : pickedEvents_) {
        pickedHandedOver_.push_back(picked.path);
        events.push_back(std::move(picked));
    }
    pickedEvents_.clear();
    for (const InputEvent& ev : events) {
        tree.pushInputEvent(ev);
    }
    tree.setViewportSize(viewportSize());
    tree.setSafeArea(safeAreaOverride_
                         ? *safeAreaOverride_
                         : safeAreaForScreen(pageInsets_, Vector2(float(cssWidth_), float(cssHeight_))));
}

void WebPlatform::present() {
    driver_->present();
}

} // namespace engine
