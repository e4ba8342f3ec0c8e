// How far the level clock drifts from the music over a whole track.
//
// A simulated sound device plays the track: its clock runs a little fast
// or slow against the wall clock (a crystal off by some parts per
// million), it starts late by its output latency, it reports its position
// only in whole buffers of 1024 samples, and it may stall once (an
// underrun). The frames come at 60 a second with a jitter of +-2 ms. The
// level's own idea of the track's time is playtime plus the steps'
// remainder, less its value when the track started; its offset from what
// the device really plays is taken one second in, and the drift is how far
// the offset moves from there. Each case runs once with the fixed steps
// fed by the wall clock and once locked to the device's position.
//
// Counters: max_drift_ms (largest drift after the first second), end_drift_ms
// (at the end of the track), both as absolute values; with a stall,
// recovered_after_ms (from the end of the stall until the drift stays below
// 1 ms) and drift_0_5s_after_stall_ms (the largest drift from half a second
// after the stall's end on).

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/level_clock_sync.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_controller_scene.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_driver.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"
#include "tests/classes/support/silent_track.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace tumblepaw;

struct Device {
    double skewPpm = 0;
    double latency = 0.05;
    double stallAt = -1; // track seconds at which the device stalls
    double stallFor = 0;
};

// Plays one voice by a clock of its own; position() is what a real device
// reports: whole buffers only.
class SimulatedDevice : public engine::AudioDriver {
public:
    SimulatedDevice(Device d, const double& wall) : device_(d), wall_(wall) {}

    engine::VoiceId play(std::shared_ptr<const engine::AudioStream> stream, double from, double, double,
                         bool) override {
        Voice v;
        v.length = stream ? stream->length() : 0;
        v.startWall = wall_;
        v.base = from;
        engine::VoiceId id = ++next_;
        voices_[id] = v;
        // The long stream is the track; the rest are effects.
        if (v.length > 10 && onPlay) {
            track_ = id;
            onPlay();
        }
        return id;
    }
    void stop(engine::VoiceId id) override { voices_.erase(id); }
    void setPaused(engine::VoiceId, bool) override {}
    void setGain(engine::VoiceId, double) override {}
    void setPitchScale(engine::VoiceId, double) override {}
    double position(engine::VoiceId id) const override {
        auto it = voices_.find(id);
        if (it == voices_.end()) {
            return 0;
        }
        const double buffer = 1024.0 / 44100.0;
        return std::floor(heard(it->second) / buffer) * buffer;
    }
    bool isActive(engine::VoiceId id) const override {
        auto it = voices_.find(id);
        return it != voices_.end() && heard(it->second) < it->second.length;
    }

    // Whether the device's stall is behind it.
    bool pastStall() const {
        auto it = voices_.find(track_);
        return device_.stallAt >= 0 && it != voices_.end() &&
               deviceTime(it->second) > device_.stallAt + device_.stallFor;
    }

    // Seconds of the track heard by now.
    double truePosition() const {
        auto it = voices_.find(track_);
        return it == voices_.end() ? 0 : heard(it->second);
    }

    std::function<void()> onPlay;

private:
    struct Voice {
        double length = 0;
        double startWall = 0;
        double base = 0;
    };
    double deviceTime(const Voice& v) const {
        return (wall_ - v.startWall - device_.latency) * (1 + device_.skewPpm * 1e-6);
    }
    double heard(const Voice& v) const {
        double t = deviceTime(v);
        if (device_.stallAt >= 0 && t > device_.stallAt) {
            t = std::max(device_.stallAt, t - device_.stallFor);
        }
        return v.base + std::max(0.0, t);
    }

    Device device_;
    const double& wall_;
    std::map<engine::VoiceId, Voice> voices_;
    engine::VoiceId next_ = 0;
    engine::VoiceId track_ = 0;
};

struct Drift {
    double maxMs = 0;
    double endMs = 0;
    double recoveredAfterMs = -1;
    double afterHalfSecondMs = 0;
    bool lockActive = false;
};

Drift runTrack(Device device, bool locked, double trackSeconds) {
    engine::resetServers();
    engine::installHeadlessServers(engine::servers());
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    double wall = 0;
    auto owned = std::make_unique<SimulatedDevice>(device, wall);
    SimulatedDevice* dev = owned.get();
    engine::servers().audio.setDriver(std::move(owned));
    engine::LogCapture quiet;

    std::vector<BeatmapParser::Beatmap> pack(1);
    pack[0].mp3 = tumblepaw::testing::silentTrack(trackSeconds, "bench/silence.wav");
    pack[0].BPM = 120;
    // One note at the start and one at the very end keep the clock running
    // for the whole track.
    pack[0].easy_map = {{0, 16, 0}, {static_cast<int>(trackSeconds / 0.125) + 16, 16, 0}};

    Drift drift;
    {
        engine::SceneTree tree;
        tree.root()->addChild(std::make_unique<pux::PUXVCSaves>());
        auto made = buildLevelControllerScene();
        made->scrollSpeed = 0.4;
        made->beatmapCollection = &pack;
        made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildVanillaPlatformScene()); };
        made->levelLongPlatform = [] {
            return std::unique_ptr<engine::Node>(buildVanillaLongPlatformScene());
        };
        LevelController* level = tree.root()->addChild(std::move(made));
        level->setAudioClockSync(locked);
        level->lives = 1000000; // misses must not end the run
        level->playing = true;
        double levelAtStart = -1;
        dev->onPlay = [&] { levelAtStart = level->playtime + tree.stepAccumulator(); };

        engine::Random jitter;
        jitter.setSeed(7);
        double trackEnd = -1;
        double baseOffset = std::nan("");
        double stallEnd = -1;
        double lastOver1Ms = -1;
        while (trackEnd < 0 || wall < trackEnd) {
            double frame = 1.0 / 60 + (jitter.randf() - 0.5) * 0.004;
            wall += frame;
            tree.iterate(frame);
            if (levelAtStart < 0) {
                continue;
            }
            if (trackEnd < 0) {
                trackEnd = wall + trackSeconds - 1;
            }
            double heard = dev->truePosition();
            if (heard < 1 + device.latency) {
                continue;
            }
            double levelTrackTime = level->playtime + tree.stepAccumulator() - levelAtStart;
            // A constant offset (the device's latency, the buffer steps) is
            // no drift: what counts is how the offset moves from where it
            // stood one second in.
            double offset = levelTrackTime - heard;
            if (std::isnan(baseOffset)) {
                baseOffset = offset;
            }
            double ms = std::abs(offset - baseOffset) * 1000;
            drift.maxMs = std::max(drift.maxMs, ms);
            drift.endMs = ms;
            if (stallEnd < 0 && dev->pastStall()) {
                stallEnd = wall;
            }
            if (stallEnd >= 0) {
                if (ms >= 1) {
                    lastOver1Ms = wall;
                }
                if (wall >= stallEnd + 0.5) {
                    drift.afterHalfSecondMs = std::max(drift.afterHalfSecondMs, ms);
                }
            }
        }
        if (stallEnd >= 0) {
            drift.recoveredAfterMs = std::max(0.0, lastOver1Ms - stallEnd) * 1000;
        }
        drift.lockActive = level->clockSync()->isActive();
    }
    engine::resetServers();
    return drift;
}

void BM_ClockDrift(benchmark::State& state) {
    const bool locked = state.range(0) != 0;
    Device device;
    switch (state.range(1)) {
    case 0:
        device.skewPpm = 0;
        break;
    case 1:
        device.skewPpm = 300;
        break;
    case 2:
        device.skewPpm = -300;
        break;
    default:
        device.skewPpm = 100;
        device.stallAt = 60;
        device.stallFor = 0.1;
        break;
    }
    Drift drift;
    for (auto _ : state) {
        drift = runTrack(device, locked, 180);
    }
    state.counters["max_drift_ms"] = drift.maxMs;
    state.counters["end_drift_ms"] = drift.endMs;
    if (drift.recoveredAfterMs >= 0) {
        state.counters["recovered_after_ms"] = drift.recoveredAfterMs;
        state.counters["drift_0_5s_after_stall_ms"] = drift.afterHalfSecondMs;
    }
    state.counters["lock_active_at_end"] = drift.lockActive ? 1 : 0;
    state.SetLabel(std::string(locked ? "locked to audio" : "wall clock") + ", " +
                   (state.range(1) == 3 ? "100 ppm + 0.1 s stall" : std::to_string(device.skewPpm) + " ppm"));
}
BENCHMARK(BM_ClockDrift)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
