#pragma once
// The audio buses and the driver. Three buses exist: "Master", and "MUS"
// (music) and "SFX" (effects), which both feed "Master". A player's gain is
// its own volume plus its bus's and Master's volumes in decibels, and zero
// when its bus or Master is muted; changes apply at once to what is playing.

#include "engine/servers/audio_driver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Told when a bus changes so that playing sounds take the new gain.
class AudioBusListener {
public:
    virtual ~AudioBusListener() = default;
    virtual void busesChanged() = 0;
};

class AudioServer {
public:
    // Starts on a silent driver that plays nothing; the program installs a
    // backend's driver with setDriver.
    AudioServer();
    ~AudioServer();

    int busCount() const { return int(buses_.size()); }
    // -1 for an unknown name.
    int busIndex(std::string_view name) const;
    std::string busName(int index) const;
    void setBusMute(int index, bool mute);
    bool isBusMute(int index) const;
    void setBusVolumeDb(int index, double db);
    double busVolumeDb(int index) const;

    // Linear gain for a sound of `volumeDb` played on `bus`; an unknown bus
    // plays on Master.
    double effectiveGain(std::string_view bus, double volumeDb) const;

    AudioDriver& driver() { return *driver_; }
    // The backend's driver; nullptr puts the silent one back. Voices of the
    // former driver are gone.
    void setDriver(std::unique_ptr<AudioDriver> driver);

    // Advances the driver (headless: virtual time) once per frame of a
    // clock (a scene tree): a second call with the same clock and frame
    // number does nothing. Every AudioStreamPlayer in a tree calls it from its
    // per-frame update, so the main loop need not.
    void update(std::uint64_t frame, double delta, const void* clock = nullptr);

    void addListener(AudioBusListener* listener);
    void removeListener(AudioBusListener* listener);

private:
    struct Bus {
        std::string name;
        bool mute = false;
        double volumeDb = 0;
        int sendTo = -1; // the bus it feeds, -1 for Master
    };
    void notify();

    std::vector<Bus> buses_{{"Master", false, 0, -1}, {"MUS", false, 0, 0}, {"SFX", false, 0, 0}};
    std::unique_ptr<AudioDriver> driver_;
    std::vector<AudioBusListener*> listeners_;
    std::uint64_t lastFrame_ = UINT64_MAX;
    const void* lastClock_ = nullptr;
};

double dbToLinear(double db);
double linearToDb(double linear);

} // namespace engine
