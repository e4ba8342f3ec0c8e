#pragma once
// The headless audio driver: no sound device. Voices advance by the game
// time handed to update() (times their pitch scale) and end exactly at their
// stream's length. It records what it was told (gain, pitch, pause) so tests
// can check what a real device would have played.
//
// Every voice ever made is kept (up to a bound) for inspection, but update()
// runs once a frame and must not walk the records of a thousand ended
// effects: it advances a short list of the live ones only.

#include "engine/servers/audio_driver.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class HeadlessAudioDriver : public AudioDriver {
public:
    struct Voice {
        std::shared_ptr<const AudioStream> stream;
        double position = 0;
        double gain = 1;
        double pitchScale = 1;
        bool paused = false;
        bool active = true;
    };

    VoiceId play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                 double pitchScale, bool paused) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setGain(VoiceId voice, double gain) override;
    void setPitchScale(VoiceId voice, double pitchScale) override;
    double position(VoiceId voice) const override;
    bool isActive(VoiceId voice) const override;
    void update(double delta) override;

    // The voice as last told, also after it ended (the oldest ended voices
    // are dropped past a thousand); nullptr for an id never made.
    const Voice* voice(VoiceId id) const;
    // Voices alive now.
    int activeCount() const;

private:
    void pruneEnded();
    // Marks a voice ended and takes it off the live list.
    void end(Voice& voice);

    // Map nodes never move, so the live list can point into it; a voice
    // leaves the list as it ends, before pruning may erase its record.
    std::map<VoiceId, Voice> voices_;
    std::vector<Voice*> live_;
    VoiceId nextId_ = 1;
};

} // namespace engine
