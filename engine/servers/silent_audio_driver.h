#pragma once
// SilentAudioDriver: what the audio server plays on until a program installs
// a backend's driver (SDL sound, or the headless one's virtual time). It
// starts no voice, so nothing plays and nothing waits on a sound; the
// servers need no backend to exist.

#include "engine/servers/audio_driver.h"

namespace engine {

class SilentAudioDriver : public AudioDriver {
public:
    VoiceId play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                 double pitchScale, bool paused) override {
        (void)stream, (void)fromSeconds, (void)gain, (void)pitchScale, (void)paused;
        return 0;
    }
    void stop(VoiceId voice) override { (void)voice; }
    void setPaused(VoiceId voice, bool paused) override { (void)voice, (void)paused; }
    void setGain(VoiceId voice, double gain) override { (void)voice, (void)gain; }
    void setPitchScale(VoiceId voice, double pitchScale) override { (void)voice, (void)pitchScale; }
    double position(VoiceId voice) const override {
        (void)voice;
        return 0;
    }
    bool isActive(VoiceId voice) const override {
        (void)voice;
        return false;
    }
};

} // namespace engine
