#include "engine/backend/headless/headless_audio.h"

#include "engine/servers/audio_stream.h"

#include <algorithm>

namespace engine {

VoiceId HeadlessAudioDriver::play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                                  double pitchScale, bool paused) {
    if (!stream)
        return 0;
    Voice v;
    v.position = std::clamp(fromSeconds, 0.0, stream->length());
    v.stream = std::move(stream);
    v.gain = gain;
    v.pitchScale = pitchScale;
    v.paused = paused;
    v.active = v.position < v.stream->length();
    VoiceId id = nextId_++;
    Voice& stored = voices_.emplace(id, std::move(v)).first->second;
    if (stored.active)
        live_.push_back(&stored);
    pruneEnded();
    return id;
}

void HeadlessAudioDriver::stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.active)
        end(it->second);
}

void HeadlessAudioDriver::end(Voice& voice) {
    voice.active = false;
    live_.erase(std::find(live_.begin(), live_.end(), &voice));
}

void HeadlessAudioDriver::setPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.active)
        it->second.paused = paused;
}

void HeadlessAudioDriver::setGain(VoiceId voice, double gain) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.active)
        it->second.gain = gain;
}

void HeadlessAudioDriver::setPitchScale(VoiceId voice, double pitchScale) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.active)
        it->second.pitchScale = pitchScale;
}

double HeadlessAudioDriver::position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.active ? it->second.position : 0.0;
}

bool HeadlessAudioDriver::isActive(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.active;
}

void HeadlessAudioDriver::update(double delta) {
    // Frame times summed in floating point fall a hair short of an exact
    // end (30 x 1/60 < 0.5); that must not cost a whole extra frame.
    constexpr double EPSILON = 1e-9;
    // Ended voices are dropped from the list in the same pass, keeping the
    // order of the rest.
    auto kept = live_.begin();
    for (Voice* v : live_) {
        if (!v->paused) {
            v->position += delta * std::max(v->pitchScale, 0.0);
            if (v->position + EPSILON >= v->stream->length()) {
                v->position = v->stream->length();
                v->active = false;
                continue;
            }
        }
        *kept++ = v;
    }
    live_.erase(kept, live_.end());
}

void HeadlessAudioDriver::pruneEnded() {
    // Ended voices are kept for inspection, but a long run plays thousands
    // of effects: drop the oldest ended ones past a bound.
    constexpr std::size_t KEEP = 256;
    constexpr std::size_t LIMIT = 1024;
    if (voices_.size() <= LIMIT)
        return;
    for (auto it = voices_.begin(); it != voices_.end() && voices_.size() > KEEP;)
        it = it->second.active ? std::next(it) : voices_.erase(it);
}

const HeadlessAudioDriver::Voice* HeadlessAudioDriver::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

int HeadlessAudioDriver::activeCount() const {
    return int(live_.size());
}

} // namespace engine
