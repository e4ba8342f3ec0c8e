/*
 * Plays voices through whichever driver is current and keeps a record of each, so that they can be
 * started again on another one. Callers hold ids made here, and the calls on a voice translate its
 * id to the inner driver's. handOver() works once: it replays the live voices on the new driver
 * and swaps their inner ids, while the outer ids stay the same. update() drops the records of
 * voices that ended.
 */
#include "engine/servers/deferred_audio_driver.h"

#include <algorithm>
#include <cassert>

namespace engine {

DeferredAudioDriver::DeferredAudioDriver(std::unique_ptr<AudioDriver> standIn) : driver_(std::move(standIn)) {
    assert(driver_ && "a deferred sound needs a stand-in driver that keeps time");
}

DeferredAudioDriver::Voice* DeferredAudioDriver::find(VoiceId id) {
    auto it = voices_.find(id);
    return it != voices_.end() ? &it->second : nullptr;
}

const DeferredAudioDriver::Voice* DeferredAudioDriver::find(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() ? &it->second : nullptr;
}

void DeferredAudioDriver::handOver(std::unique_ptr<AudioDriver> real) {
    if (!real || handedOver_) {
        return;
    }
    // What the ear hears a latency from now is mixed now: start sounding
    // voices that far ahead, so the sound is where the clock will be.
    const double latency = std::max(0.0, real->outputLatency());
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A voice may have ended since the last update(); it is dropped here rather than started
        // again.
        if (!driver_->isActive(v.inner)) {
            it = voices_.erase(it);
            continue;
        }
        const double at = driver_->position(v.inner);
        // Latency is real time, so the pitch scale turns it into track time: at 10 s with 0.05 s
        // of latency and a pitch scale of 2, the voice starts from 10.1 s.
        const double from = v.paused ? at : at + latency * v.pitchScale;
        v.inner = real->play(v.stream, from, v.gain, v.pitchScale, v.paused);
        // The floor is the place without the latency added, 10 s in that example, so position()
        // does not step back while the new driver's clock settles.
        v.floor = at;
        ++it;
    }
    // The old driver is released only now, because the loop above still asks it for activity and
    // positions.
    driver_ = std::move(real);
    handedOver_ = true;
}

VoiceId DeferredAudioDriver::play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                                  double pitchScale, bool paused) {
    if (!stream) {
        return 0;
    }
    const VoiceId inner = driver_->play(stream, fromSeconds, gain, pitchScale, paused);
    if (inner == 0) {
        return 0;
    }
    const VoiceId id = nextId_++;
    // The stream is kept so that handOver() can play it again. The floor of 0 has no effect on
    // positions from 0 up until then.
    voices_.emplace(id, Voice{std::move(stream), inner, gain, pitchScale > 0 ? pitchScale : 1, paused, 0});
    return id;
}

void DeferredAudioDriver::stop(VoiceId id) {
    if (Voice* v = find(id)) {
        driver_->stop(v->inner);
        voices_.erase(id);
    }
}

void DeferredAudioDriver::setPaused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) {
        v->paused = paused;
        driver_->setPaused(v->inner, paused);
    }
}

void DeferredAudioDriver::setGain(VoiceId id, double gain) {
    if (Voice* v = find(id)) {
        v->gain = gain;
        driver_->setGain(v->inner, gain);
    }
}

void DeferredAudioDriver::setPitchScale(VoiceId id, double pitchScale) {
    if (Voice* v = find(id); v != nullptr && pitchScale > 0) {
        v->pitchScale = pitchScale;
        driver_->setPitchScale(v->inner, pitchScale);
    }
}

double DeferredAudioDriver::position(VoiceId id) const {
    const Voice* v = find(id);
    // An ended voice reads 0, not its floor, even while its record still waits for update().
    if (v == nullptr || !driver_->isActive(v->inner)) {
        return 0;
    }
    return std::max(v->floor, driver_->position(v->inner));
}

double DeferredAudioDriver::outputLatency() const {
    return driver_->outputLatency();
}

bool DeferredAudioDriver::isActive(VoiceId id) const {
    const Voice* v = find(id);
    return v != nullptr && driver_->isActive(v->inner);
}

void DeferredAudioDriver::update(double delta) {
    driver_->update(delta);
    // Forget the voices that ended, so the records stay as few as the sounds.
    std::erase_if(voices_, [this](const auto& entry) { return !driver_->isActive(entry.second.inner); });
}

} // namespace engine
