#include "engine/backend/sdl/output_latency.h"

#include <algorithm>

namespace engine {

double queuedBuffersFor(std::string_view driver) {
    // ALSA: SDL asks for a hardware buffer of two periods of the callback's
    // size, and writes each mixed period once one is free: one more buffer
    // queued. PulseAudio and PipeWire: SDL sets the stream's target latency
    // to one callback buffer. The dummy and disk drivers play nothing, and
    // the browser's graph is reported by the page itself.
    if (driver == "alsa" || driver == "pulseaudio" || driver == "pipewire") {
        return 1;
    }
    return 0;
}

double outputLatencyOf(const OutputLatencyInputs& in) {
    if (in.bufferFrames <= 0 || in.sampleRate <= 0) {
        return std::max(0.0, in.reportedDelay);
    }
    double buffer = double(in.bufferFrames) / in.sampleRate;
    return buffer * (1 + queuedBuffersFor(in.driver)) + std::max(0.0, in.reportedDelay);
}

} // namespace engine
