#pragma once
// DeferredAudioDriver: the sound while the real device is still being opened.
//
// Opening a sound device can take a tenth of a second or more (a sound
// server's round trips, ALSA probing for cards), so the desktop opens it on
// a thread of its own while the window starts. Until it is ready, voices
// play on a stand-in driver that keeps time without a device; handOver()
// then moves every live voice onto the real driver, on the main thread,
// and from then on every call goes to it.
//
// A voice keeps its id across the hand-over. One that sounds goes on from
// where the stand-in's clock has it, plus the real device's output latency,
// so that what is heard a latency later is what the clock says then (not
// the track from its start); its position never goes back below the one it
// had at the hand-over, whatever the real driver's first readings say. A
// paused voice stays paused at its place; its gain and pitch scale go with it.

#include "engine/servers/audio_driver.h"

#include <map>
#include <memory>

namespace engine {

class DeferredAudioDriver : public AudioDriver {
public:
    explicit DeferredAudioDriver(std::unique_ptr<AudioDriver> standIn);

    // Moves the live voices onto `real` and plays on it from now on; the
    // stand-in goes. Nothing when `real` is null or a driver was handed
    // over before.
    void handOver(std::unique_ptr<AudioDriver> real);
    bool handedOver() const { return handedOver_; }
    // The driver that plays now: the stand-in, then the real one.
    AudioDriver& playing() { return *driver_; }

    VoiceId play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                 double pitchScale, bool paused) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setGain(VoiceId voice, double gain) override;
    void setPitchScale(VoiceId voice, double pitchScale) override;
    double position(VoiceId voice) const override;
    double outputLatency() const override;
    bool isActive(VoiceId voice) const override;
    void update(double delta) override;

private:
    struct Voice {
        std::shared_ptr<const AudioStream> stream;
        VoiceId inner = 0; // on the driver that plays now
        double gain = 1;
        double pitchScale = 1;
        bool paused = false;
        // The least position reported from now on (set at the hand-over).
        double floor = 0;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    std::unique_ptr<AudioDriver> driver_;
    bool handedOver_ = false;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

} // namespace engine
