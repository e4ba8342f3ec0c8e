#pragma once
// The listening half of the charter: what a song's sound says, through
// aubio's onset detector and beat tracker, before any note is placed.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tumblepaw {

// A sound starting in the song.
struct HeardOnset {
    // When it starts, in seconds from the start of the song.
    double seconds = 0.0;
    // How sharply it starts (aubio's onset descriptor); compares onsets of
    // one song only.
    double strength = 0.0;
    // How long it lasts, in seconds: a struck drum falls at once, a held
    // chord or a sung note lasts, with or without a drum hit on top.
    double sustain = 0.0;
    // Share of sign changes in the sound just after the start: high for
    // cymbals and bright sounds, low for a kick or a bass.
    double brightness = 0.0;
    // Loudness below about 150 Hz just after the start: kicks and bass.
    double bass = 0.0;
    // How much louder the low, middle and high bands (split at about
    // 150 Hz and 2 kHz) grow at the start, added up: a kick, a chord and a
    // clap each count, where the onset detector's strength favours
    // bright sounds.
    double loudness = 0.0;
};

struct Listening {
    std::vector<HeardOnset> onsets;
    // The beat tracker's tempo, in beats per minute (0 when it heard none).
    double trackerBpm = 0.0;
    // Where the beat tracker heard beats, in seconds.
    std::vector<double> trackerBeats;
    double seconds = 0.0;
    bool cancelled = false;
    // Why nothing could be heard at all (the listening library is missing),
    // or empty.
    std::string fault;
};

// The fault's sentence when the listening library cannot be opened; the
// loader's words follow it in brackets.
inline constexpr const char* LISTENER_MISSING = "The library that listens to songs cannot be opened.";

// `progress` is called with 0..1 of this step now and then; `cancel` is
// checked every few hundred milliseconds of sound.
Listening listenToSong(const std::vector<float>& mono, int sampleRate,
                       const std::function<void(float)>& progress, const std::atomic<bool>* cancel);

} // namespace tumblepaw
