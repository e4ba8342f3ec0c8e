#pragma once
// The backend interface of the sound: it plays streams on voices. The SDL
// backend implements it with SDL_mixer (MP3 music streamed from its
// compressed bytes in memory, effects as chunks); the headless backend
// advances voices by virtual time. All calls come from the main thread.
//
// A voice is made by play() and lives until it is stopped or has played to
// its end; its id is never reused. Calls with an id that is not alive do
// nothing (position() gives 0, isActive() false).

#include <cstdint>
#include <memory>

namespace engine {

class AudioStream;

using VoiceId = std::uint64_t; // 0 is no voice

class AudioDriver {
public:
    virtual ~AudioDriver() = default;

    // Starts `stream` at `fromSeconds` with a linear gain (0 silent, 1 full;
    // buses and mutes already applied) and a pitch scale (1 = normal speed).
    // A voice may start paused.
    virtual VoiceId play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                         double pitchScale, bool paused) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setGain(VoiceId voice, double gain) = 0;
    virtual void setPitchScale(VoiceId voice, double pitchScale) = 0;
    // Seconds into the stream that are being heard now: what the mixer has
    // taken less outputLatency(), never below 0.
    virtual double position(VoiceId voice) const = 0;
    // Seconds from the mixer taking a sample to the listener hearing it, as
    // far as the device tells (what it does not tell, a wireless headset's
    // own delay, is the player's timing offset). 0 without a device.
    virtual double outputLatency() const { return 0; }
    // True until the voice is stopped or reaches the end of its stream.
    virtual bool isActive(VoiceId voice) const = 0;
    // Once per frame on the main thread, with the frame's game time.
    virtual void update(double delta) { (void)delta; }
};

} // namespace engine
