#pragma once
// SdlAudioDriver: the sound through SDL_mixer.
//
// Long MP3 streams (music) are played by SDL_mixer's music player straight
// from their compressed bytes in memory (Mix_LoadMUS_RW on the shared bytes),
// so nothing is decoded ahead. The mixer has one music player: a second
// music voice that starts while one sounds takes the player over, and the
// first one holds its place (a paused one) or goes on counting time silently
// (a playing one), and takes the player back when it is resumed. Short
// streams (effects) are decoded once per stream into PCM at the device's
// format and played on mixer channels; their pitch scale resamples the PCM
// (one copy per pitch in use). Music ignores the pitch scale.
//
// A late track (its bytes still being fetched, see LateTracks) that is to
// play keeps time silently and joins in at its place once they arrive.
//
// The playing position of music is SDL_mixer's decode position less the
// output latency (see output_latency.h; where the device tells how far it
// has played into the buffer it was handed last, that stands for the
// buffer's share of it), smoothed against the real clock so that it moves evenly
// between the decoder's steps; effects count real time since their start,
// excluding pauses.

#include "engine/servers/audio_driver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioDriver : public AudioDriver {
public:
    struct Options {
        // Streams at least this long are music (streamed), shorter ones effects.
        double musicMinSeconds = 8.0;
        // Open SDL's dummy driver (silent, keeps time) without trying a device.
        bool forceDummyDevice = false;
        int sampleRate = 44100;
        int bufferFrames = 512;
        // Seconds the device has played since the start of the buffer it
        // was handed last, on the device's own clock (NaN: not known yet).
        // Needed where the mixing callback runs on the game's own thread (a
        // browser): the mixer's position then moves in bursts whenever the
        // page finds time for the callback, and after a late frame runs
        // ahead of what is heard. Empty: the callback runs beside the game,
        // on time, and what is heard is the mixer's position less a buffer.
        std::function<double()> playedSinceLastMix;
    };

    // Opens the sound device, falling back to SDL's dummy driver (the game
    // goes on, silent) when there is none. nullptr only if both fail. What
    // the opening has to say goes to standard error, or into `lines` when
    // given (an opening off the main thread: the main thread says them).
    static std::unique_ptr<SdlAudioDriver> open(const Options& options, std::string& error,
                                                std::vector<std::string>* lines = nullptr);
    ~SdlAudioDriver() override;

    VoiceId play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                 double pitchScale, bool paused) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setGain(VoiceId voice, double gain) override;
    void setPitchScale(VoiceId voice, double pitchScale) override;
    double position(VoiceId voice) const override;
    bool isActive(VoiceId voice) const override;
    void update(double delta) override;
    double outputLatency() const override;
    // The delay past SDL that the platform reports (the browser's audio
    // context); it may change while the game runs.
    void setReportedDelay(double seconds);

    // The volume the mixer applies to the voice now (0..128), read back from
    // SDL_mixer; -1 while the voice is not on the mixer (ended, held, not
    // yet started).
    int mixerVolume(VoiceId voice) const;
    bool isMusic(VoiceId voice) const;
    // The voices alive now, oldest first.
    std::vector<VoiceId> activeVoices() const;
    bool usingDummyDevice() const { return dummy_; }
    // Whether the device consumes sound now. A browser keeps its audio
    // suspended until the player first touches the page, and the page
    // suspends it while hidden; SDL_mixer then decodes nothing, so its
    // position stands still. Meanwhile music keeps time by the real clock
    // (a level's clock is locked to it), and once the device runs again the
    // music is moved to that time.
    void setDeviceRunning(bool running);
    bool deviceRunning() const { return deviceRunning_; }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    struct Pcm {
        std::vector<uint8_t> bytes; // in the device's format
        size_t frames = 0;
    };
    struct Voice {
        std::shared_ptr<const AudioStream> stream;
        bool music = false;
        bool active = true;
        bool paused = false;
        double gain = 1;
        double pitch = 1;
        double length = 0;
        // Music: on the mixer's player now, and the smoothed position.
        bool current = false;
        _Mix_Music* player = nullptr;
        double held = 0; // position while not on the player
        // A late track that was to play before its bytes arrived.
        bool waiting = false;
        double smoothed = 0; // position as of lastUpdate
        // Effects: the channel (-1 none) and the chunk playing on it.
        int channel = -1;
        Mix_Chunk* view = nullptr;
        std::shared_ptr<Pcm> pcm;
        double base = 0; // stream seconds at segmentStart
        uint64_t segmentStart = 0;
    };

    SdlAudioDriver() = default;
    double now() const;
    // What is heard of music mixed up to `mixed` seconds, `latency` being
    // the output latency.
    double heardPosition(double mixed, double latency) const;
    // Says once on standard error what buffer and latency the device gave.
    void reportLatency();
    void say(const std::string& line);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    static int volumeOf(double gain);
    std::shared_ptr<Pcm> pcmFor(const std::shared_ptr<const AudioStream>& stream, double pitch);
    // Music: takes the mixer's player for `v` at its held position.
    void takePlayer(VoiceId id, Voice& v);
    // Music: gives the player up, keeping the position.
    void releasePlayer(Voice& v);
    void startChannel(VoiceId id, Voice& v);
    void stopChannel(Voice& v);
    double effectPosition(const Voice& v) const;
    double musicPosition(const Voice& v) const;

    Options options_;
    bool dummy_ = false;
    int rate_ = 44100;
    int channels_ = 2;
    int bytesPerFrame_ = 4;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    VoiceId currentMusic_ = 0;
    std::vector<VoiceId> channelOwner_;
    // Decoded effects, by stream and pitch (hundredths).
    std::map<std::pair<const AudioStream*, int>,
             std::pair<std::weak_ptr<const AudioStream>, std::shared_ptr<Pcm>>>
        pcmCache_;
    double lastUpdate_ = 0;
    bool latencyReported_ = false;
    double reportedDelay_ = 0;
    bool deviceRunning_ = true;
    // Where lines go while open() runs with somewhere to hold them.
    std::vector<std::string>* held_ = nullptr;
};

} // namespace engine
