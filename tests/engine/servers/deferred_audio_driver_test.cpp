// The sound before and after the real device is handed over: voices started
// on the stand-in (the headless driver, as the desktop uses it) go on on the
// real driver from where the stand-in's clock has them, with their pause,
// gain and pitch; their positions never go back; calls with the same ids
// reach the real driver afterwards; ended and stopped voices stay ended.

#include "engine/servers/deferred_audio_driver.h"

#include "engine/backend/headless/headless_audio.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

// A real driver as far as the hand-over can tell: it records how voices
// were started, and its first readings trail what it was asked to start
// from by `trailing` seconds (what is heard lags what is mixed), then move
// with update().
class RecordingDriver : public AudioDriver {
public:
    struct Voice {
        double from = 0;
        double gain = 0;
        double pitchScale = 0;
        bool paused = false;
        double position = 0;
        bool active = true;
    };
    explicit RecordingDriver(double latency, double trailing = 0) : latency_(latency), trailing_(trailing) {}

    VoiceId play(std::shared_ptr<const AudioStream>, double fromSeconds, double gain, double pitchScale,
                 bool paused) override {
        voices[next] = Voice{fromSeconds, gain, pitchScale, paused, fromSeconds - trailing_, true};
        return next++;
    }
    void stop(VoiceId id) override { voices.at(id).active = false; }
    void setPaused(VoiceId id, bool paused) override { voices.at(id).paused = paused; }
    void setGain(VoiceId id, double gain) override { voices.at(id).gain = gain; }
    void setPitchScale(VoiceId id, double pitchScale) override { voices.at(id).pitchScale = pitchScale; }
    double position(VoiceId id) const override {
        auto it = voices.find(id);
        return it != voices.end() && it->second.active ? it->second.position : 0;
    }
    double outputLatency() const override { return latency_; }
    bool isActive(VoiceId id) const override {
        auto it = voices.find(id);
        return it != voices.end() && it->second.active;
    }
    void update(double delta) override {
        for (auto& [id, v] : voices) {
            if (v.active && !v.paused) {
                v.position += delta * v.pitchScale;
            }
        }
    }

    std::map<VoiceId, Voice> voices;
    // Far from the stand-in's first ids, so a mix-up of the two shows.
    VoiceId next = 1000;

private:
    double latency_;
    double trailing_;
};

struct DeferredSound : ::testing::Test {
    void SetUp() override {
        auto bytes = readWholeFile(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3");
        ASSERT_TRUE(bytes);
        tone = AudioStream::fromBytes(*bytes, "tone.mp3"); // 0.5 s
        ASSERT_TRUE(tone);
    }
    // Ticks of 10 ms, as frames would advance the sound.
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 100 + 0.5); ++i) {
            sound.update(0.01);
        }
    }
    DeferredAudioDriver sound{std::make_unique<HeadlessAudioDriver>()};
    std::shared_ptr<const AudioStream> tone;
};

TEST_F(DeferredSound, AVoiceGoesOnOnTheRealDriverFromWhereItsClockIs) {
    struct Case {
        const char* what;
        bool paused;     // paused just before the hand-over
        double pitch;    // set after the start
        double gain;     // set after the start
        double latency;  // of the real device
        double trailing; // how far the real driver's first readings trail
        double from;     // where the real driver is asked to start
    };
    // 0.2 s of playing at pitch p puts the stand-in's clock at 0.2 p.
    const Case cases[] = {
        {"playing", false, 1.0, 0.5, 0.02, 0.0, 0.22},
        {"playing, the device's readings trailing", false, 1.0, 0.5, 0.02, 0.05, 0.22},
        {"playing faster", false, 1.5, 0.8, 0.02, 0.0, 0.3 + 0.02 * 1.5},
        {"paused: no latency ahead", true, 1.0, 0.25, 0.02, 0.0, 0.2},
        {"a device without latency", false, 1.0, 1.0, 0.0, 0.0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeferredAudioDriver deferred(std::make_unique<HeadlessAudioDriver>());
        const VoiceId id = deferred.play(tone, 0, 1, 1, false);
        ASSERT_NE(id, 0u);
        deferred.setPitchScale(id, c.pitch);
        deferred.setGain(id, c.gain);
        for (int i = 0; i < 20; ++i) {
            deferred.update(0.01);
        }
        if (c.paused) {
            deferred.setPaused(id, true);
        }
        const double before = deferred.position(id);
        EXPECT_NEAR(before, 0.2 * c.pitch, 1e-9);

        auto owned = std::make_unique<RecordingDriver>(c.latency, c.trailing);
        RecordingDriver& real = *owned;
        deferred.handOver(std::move(owned));
        ASSERT_TRUE(deferred.handedOver());
        ASSERT_EQ(real.voices.size(), 1u);
        const RecordingDriver::Voice& moved = real.voices.begin()->second;
        EXPECT_NEAR(moved.from, c.from, 1e-9);
        EXPECT_EQ(moved.paused, c.paused);
        EXPECT_EQ(moved.gain, c.gain);
        EXPECT_EQ(moved.pitchScale, c.pitch);
        EXPECT_EQ(deferred.outputLatency(), c.latency);

        // Never back, and on with the real driver's clock.
        double last = before;
        for (int i = 0; i < 10; ++i) {
            const double now = deferred.position(id);
            EXPECT_GE(now, last) << "step " << i;
            last = now;
            deferred.update(0.01);
        }
        EXPECT_TRUE(deferred.isActive(id));
        if (!c.paused) {
            EXPECT_GT(last, before);
        }
    }
}

TEST_F(DeferredSound, EndedAndStoppedVoicesStayEndedAndLaterCallsReachTheRealDriver) {
    const VoiceId ended = sound.play(tone, 0.45, 1, 1, false);
    const VoiceId stopped = sound.play(tone, 0, 1, 1, false);
    const VoiceId kept = sound.play(tone, 0, 1, 1, true);
    ASSERT_NE(ended, 0u);
    sound.stop(stopped);
    run(0.1); // past the first one's end
    EXPECT_FALSE(sound.isActive(ended));
    EXPECT_FALSE(sound.isActive(stopped));
    EXPECT_EQ(sound.position(stopped), 0);

    auto owned = std::make_unique<RecordingDriver>(0.01);
    RecordingDriver& real = *owned;
    sound.handOver(std::move(owned));
    ASSERT_EQ(real.voices.size(), 1u) << "only the paused voice moves";
    const VoiceId inner = real.voices.begin()->first;
    EXPECT_FALSE(sound.isActive(ended));
    EXPECT_FALSE(sound.isActive(stopped));

    // The same id, on the real driver now.
    sound.setPaused(kept, false);
    sound.setGain(kept, 0.3);
    EXPECT_FALSE(real.voices.at(inner).paused);
    EXPECT_EQ(real.voices.at(inner).gain, 0.3);
    run(0.1);
    EXPECT_NEAR(sound.position(kept), 0.1, 1e-9);

    // A voice made now has an id of its own.
    const VoiceId later = sound.play(tone, 0, 1, 1, false);
    for (VoiceId earlier : {ended, stopped, kept}) {
        EXPECT_NE(later, earlier);
    }
    sound.stop(kept);
    EXPECT_FALSE(real.voices.at(inner).active);
    EXPECT_TRUE(sound.isActive(later));
}

TEST_F(DeferredSound, OnlyTheFirstDriverHandedOverIsTaken) {
    const VoiceId id = sound.play(tone, 0, 1, 1, false);
    sound.handOver(nullptr);
    EXPECT_FALSE(sound.handedOver());
    EXPECT_EQ(sound.outputLatency(), 0);
    run(0.1);
    EXPECT_NEAR(sound.position(id), 0.1, 1e-9) << "the stand-in goes on keeping time";

    auto first = std::make_unique<RecordingDriver>(0.02);
    RecordingDriver& real = *first;
    sound.handOver(std::move(first));
    sound.handOver(std::make_unique<RecordingDriver>(0.5));
    EXPECT_EQ(sound.outputLatency(), 0.02);
    EXPECT_EQ(&sound.playing(), &real);
    EXPECT_EQ(real.voices.size(), 1u);
}

} // namespace
} // namespace engine
