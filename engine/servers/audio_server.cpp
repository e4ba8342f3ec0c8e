/*
 * Turns bus settings into one linear gain per sound and passes frame time on to the driver that
 * plays. The bus setters store a value and then call notify(), so that listeners can ask
 * effectiveGain() again. Setters ignore a bad index, and getters answer it with a neutral value.
 * The driver pointer stays non-null, because the constructor and setDriver() both fall back to the
 * silent driver.
 */
#include "engine/servers/audio_server.h"

#include "engine/servers/silent_audio_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

// These are amplitude decibels, hence 20 and not 10: -6 dB gives 10^(-0.3), about 0.501, and 0 dB
// gives 1.
double dbToLinear(double db) {
    return std::pow(10.0, db / 20.0);
}

double linearToDb(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -INFINITY;
}

AudioServer::AudioServer() : driver_(std::make_unique<SilentAudioDriver>()) {}

AudioServer::~AudioServer() = default;

int AudioServer::busIndex(std::string_view name) const {
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name)
            return int(i);
    return -1;
}

std::string AudioServer::busName(int index) const {
    return index >= 0 && index < busCount() ? buses_[std::size_t(index)].name : std::string();
}

void AudioServer::setBusMute(int index, bool mute) {
    if (index < 0 || index >= busCount())
        return;
    buses_[std::size_t(index)].mute = mute;
    notify();
}

bool AudioServer::isBusMute(int index) const {
    return index >= 0 && index < busCount() && buses_[std::size_t(index)].mute;
}

void AudioServer::setBusVolumeDb(int index, double db) {
    // A NaN or infinity stored here would spread through the sum in effectiveGain(), so the bus
    // keeps its old volume.
    if (index < 0 || index >= busCount() || !std::isfinite(db))
        return;
    buses_[std::size_t(index)].volumeDb = db;
    notify();
}

double AudioServer::busVolumeDb(int index) const {
    return index >= 0 && index < busCount() ? buses_[std::size_t(index)].volumeDb : 0.0;
}

double AudioServer::effectiveGain(std::string_view bus, double volumeDb) const {
    int index = busIndex(bus);
    if (index < 0)
        index = 0;
    double db = volumeDb;
    // Walk the bus chain up to Master; the chain is fixed and acyclic.
    for (int i = index; i >= 0; i = buses_[std::size_t(i)].sendTo) {
        const Bus& b = buses_[std::size_t(i)];
        if (b.mute)
            return 0.0;
        // Decibels add where linear gains would multiply: a sound at -3 on a bus at -6 with Master
        // at -1 sums to -10 dB, a gain of about 0.316.
        db += b.volumeDb;
        if (i == 0)
            break;
    }
    return dbToLinear(db);
}

void AudioServer::setDriver(std::unique_ptr<AudioDriver> driver) {
    driver_ = driver ? std::move(driver) : std::make_unique<SilentAudioDriver>();
}

void AudioServer::update(std::uint64_t frame, double delta, const void* clock) {
    // Both must match to skip, so a different clock with the same frame number still advances the
    // driver.
    if (frame == lastFrame_ && clock == lastClock_)
        return;
    lastFrame_ = frame;
    lastClock_ = clock;
    driver_->update(delta);
}

void AudioServer::addListener(AudioBusListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AudioServer::removeListener(AudioBusListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AudioServer::notify() {
    // A copy: a listener may remove itself while it is told.
    auto listeners = listeners_;
    for (AudioBusListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->busesChanged();
}

} // namespace engine
