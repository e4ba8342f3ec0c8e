// The output latency put together from SDL's buffer, what each driver
// holds beyond it and what the platform reports.

#include "engine/backend/sdl/output_latency.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OutputLatency, BufferPlusWhatTheDriverQueuesPlusTheReportedDelay) {
    struct Case {
        const char* driver;
        int frames;
        int rate;
        double reported;
        double seconds;
    };
    const Case cases[] = {
        // A real device holds one more buffer than the one being mixed.
        {"pulseaudio", 512, 44100, 0, 2 * 512.0 / 44100},
        {"alsa", 1024, 48000, 0, 2 * 1024.0 / 48000},
        {"pipewire", 512, 48000, 0, 2 * 512.0 / 48000},
        // No device: only the mixer's own buffer.
        {"dummy", 512, 44100, 0, 512.0 / 44100},
        // The browser reports its graph's delay itself.
        {"emscripten", 2048, 48000, 0.035, 2048.0 / 48000 + 0.035},
        // A negative report is nonsense and counts as none.
        {"emscripten", 2048, 48000, -0.5, 2048.0 / 48000},
        // Before the first callback the buffer is not known.
        {"pulseaudio", 0, 44100, 0.01, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_NEAR(outputLatencyOf({c.driver, c.frames, c.rate, c.reported}), c.seconds, 1e-12);
    }
}

} // namespace
} // namespace engine
