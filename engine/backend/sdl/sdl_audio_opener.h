#pragma once
// SdlAudioOpener: opens the sound device (SdlAudioDriver::open) on a thread
// of its own, so that the window and the first frames need not wait for it.
// SDL lets the audio subsystem start off the main thread once the video
// system is up there; the caller keeps every other SDL_InitSubSystem call
// until the opening is done (done()), as SDL does not guard its counts of
// started subsystems against two threads at once.
//
// The main thread asks done() once a frame and then takes the driver, with
// the lines the opening had to say. Destroying the opener while the thread
// still runs waits for it and closes what it opened.

#include "engine/backend/sdl/sdl_audio_driver.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SdlAudioOpener {
public:
    struct Result {
        // nullptr when not even SDL's dummy driver opened; `error` says why.
        std::unique_ptr<SdlAudioDriver> driver;
        std::string error;
        // What the opening said (to go to standard error on the main thread).
        std::vector<std::string> lines;
        // Wall seconds the opening took.
        double seconds = 0;
    };

    explicit SdlAudioOpener(const SdlAudioDriver::Options& options);
    ~SdlAudioOpener();
    SdlAudioOpener(const SdlAudioOpener&) = delete;
    SdlAudioOpener& operator=(const SdlAudioOpener&) = delete;

    // Whether the thread has finished; never blocks.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // The result once done() (waits for the thread otherwise); once only.
    Result take();

private:
    Result result_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace engine
