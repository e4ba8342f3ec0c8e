#include "engine/scene/audio_stream_player.h"

#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <cmath>

namespace engine {

AudioStreamPlayer::AudioStreamPlayer() {
    servers().audio.addListener(this);
}

AudioStreamPlayer::~AudioStreamPlayer() {
    // Always through servers(): tests may have replaced the servers since.
    if (voice_ != 0)
        servers().audio.driver().stop(voice_);
    servers().audio.removeListener(this);
}

double AudioStreamPlayer::gain() const {
    return servers().audio.effectiveGain(bus_, volumeDb_);
}

void AudioStreamPlayer::setStream(std::shared_ptr<const AudioStream> stream) {
    // A new stream ends the old one without `finished`, as stop() does.
    stop();
    stream_ = std::move(stream);
}

void AudioStreamPlayer::setBus(std::string bus) {
    bus_ = std::move(bus);
    busesChanged();
}

void AudioStreamPlayer::setVolumeDb(double db) {
    if (!std::isfinite(db))
        return;
    volumeDb_ = db;
    busesChanged();
}

void AudioStreamPlayer::setPitchScale(double scale) {
    // Zero or negative would stop time for the level clock; keep it playable.
    if (!(scale > 0.0))
        return;
    pitchScale_ = scale;
    if (voice_ != 0)
        servers().audio.driver().setPitchScale(voice_, pitchScale_);
}

void AudioStreamPlayer::play(double from) {
    AudioDriver& driver = servers().audio.driver();
    if (voice_ != 0)
        driver.stop(voice_);
    voice_ = 0;
    if (!stream_)
        return;
    voice_ = driver.play(stream_, std::max(0.0, from), gain(), pitchScale_, streamPaused_);
}

void AudioStreamPlayer::stop() {
    if (voice_ != 0)
        servers().audio.driver().stop(voice_);
    voice_ = 0;
}

void AudioStreamPlayer::setStreamPaused(bool paused) {
    streamPaused_ = paused;
    if (voice_ != 0)
        servers().audio.driver().setPaused(voice_, paused);
}

bool AudioStreamPlayer::isPlaying() const {
    // A voice that has ended but whose `finished` has not been emitted yet
    // still counts, so `finished` and the playing state change together.
    return voice_ != 0;
}

double AudioStreamPlayer::getPlaybackPosition() const {
    if (voice_ == 0)
        return 0.0;
    AudioDriver& driver = servers().audio.driver();
    return driver.isActive(voice_) ? driver.position(voice_) : (stream_ ? stream_->length() : 0.0);
}

double AudioStreamPlayer::getOutputLatency() const {
    return servers().audio.driver().outputLatency();
}

void AudioStreamPlayer::ready() {
    if (autoplay)
        play();
}

void AudioStreamPlayer::process(double delta) {
    if (SceneTree* tree = getTree())
        servers().audio.update(tree->frameCount(), delta, tree);
    checkFinished();
}

void AudioStreamPlayer::checkFinished() {
    if (voice_ == 0 || servers().audio.driver().isActive(voice_))
        return;
    // Cleared before the emit: a handler may play again (the menu playlist
    // does), which must not be undone here.
    voice_ = 0;
    finished.emit();
}

bool AudioStreamPlayer::setProperty(std::string_view name, const Value& value) {
    if (name == "volume_db" || name == "pitch_scale") {
        auto number = valueAsDouble(value);
        if (!number)
            return false;
        if (name == "volume_db")
            setVolumeDb(*number);
        else
            setPitchScale(*number);
        return true;
    }
    return Node::setProperty(name, value);
}

std::optional<Value> AudioStreamPlayer::getProperty(std::string_view name) const {
    if (name == "volume_db")
        return Value(volumeDb_);
    if (name == "pitch_scale")
        return Value(pitchScale_);
    return Node::getProperty(name);
}

void AudioStreamPlayer::exitTree() {
    stop();
}

void AudioStreamPlayer::busesChanged() {
    if (voice_ != 0)
        servers().audio.driver().setGain(voice_, gain());
}

} // namespace engine
