#pragma once
// How long a sample takes from SDL's mixer to the ear.
//
// SDL 2.26 has no call that says it, so it is put together from what is
// known: the buffer the mixer fills in each callback (its size and rate, as
// the device gave them), what SDL has each driver hold beyond that buffer,
// and the delay the platform reports where it reports one (the browser's
// audio context). What no layer reports (a sound server's own mixing, a
// Bluetooth headset) stays out: the player's timing offset covers it.

#include <string_view>

namespace engine {

struct OutputLatencyInputs {
    std::string_view driver; // SDL_GetCurrentAudioDriver()
    int bufferFrames = 0;    // frames of one mixer callback
    int sampleRate = 0;
    double reportedDelay = 0; // seconds the platform reports past SDL
};

// Buffers the named SDL driver holds beyond the one being mixed.
double queuedBuffersFor(std::string_view driver);
// Seconds from the mixer to the ear; 0 when the buffer is not known yet.
double outputLatencyOf(const OutputLatencyInputs& in);

} // namespace engine
