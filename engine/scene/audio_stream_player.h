#pragma once
// A node that plays one stream on one bus: music tracks, the menu playlist,
// effects.
//
// isPlaying() is true from play() until stop() or the end of the stream,
// paused or not: a paused stream is still playing, held at its position.
// The pause flag belongs to the player and outlives play(): a player whose
// stream is paused starts its next play() paused, until
// setStreamPaused(false). `finished` is emitted once when the stream reaches
// its end (not on stop()); a handler may call play() again.

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/servers/audio_driver.h"
#include "engine/servers/audio_server.h"

#include <memory>
#include <string>

namespace engine {

class AudioStream;

class AudioStreamPlayer : public Node, public AudioBusListener {
public:
    AudioStreamPlayer();
    ~AudioStreamPlayer() override;

    void setStream(std::shared_ptr<const AudioStream> stream);
    const std::shared_ptr<const AudioStream>& stream() const { return stream_; }
    void setBus(std::string bus);
    const std::string& bus() const { return bus_; }
    void setVolumeDb(double db);
    double volumeDb() const { return volumeDb_; }
    void setPitchScale(double scale);
    double pitchScale() const { return pitchScale_; }
    // Plays from the start when the node enters the tree.
    bool autoplay = false;

    // Starts (or restarts) the stream at `from` seconds. Nothing without a stream.
    void play(double from = 0);
    void stop();
    void setStreamPaused(bool paused);
    bool isStreamPaused() const { return streamPaused_; }
    bool isPlaying() const;
    // Seconds into the stream being heard; 0 when not playing.
    double getPlaybackPosition() const;
    // The sound device's delay from the mixer to the ear (see AudioDriver).
    double getOutputLatency() const;

    // "volume_db" and "pitch_scale", for tweens and animations (fades).
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

    Signal<> finished;

    void ready() override;
    // Advances the audio driver once per frame (the first player of a frame
    // does it) and emits `finished` when the stream has ended.
    void process(double delta) override;
    void exitTree() override;
    void busesChanged() override;

private:
    double gain() const;
    // Emits `finished` when the voice has played to its end.
    void checkFinished();

    std::shared_ptr<const AudioStream> stream_;
    std::string bus_ = "Master";
    double volumeDb_ = 0;
    double pitchScale_ = 1;
    bool streamPaused_ = false;
    VoiceId voice_ = 0;
};

} // namespace engine
