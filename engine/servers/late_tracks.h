#pragma once
// LateTracks: the tracks of the packaged data that arrive after the game has
// started (the browser build fetches its MP3s in the background, so the first
// screen waits for none). A manifest written with the data gives each one's
// length, sample rate and channels, so the splash can load every beatmap and
// the menus can show and time the tracks before their bytes are there.
// Empty unless a platform loads a manifest: everywhere else every track is
// on disk from the start.

#include <map>
#include <string>
#include <string_view>

namespace engine {

class LateTracks {
public:
    struct Track {
        double seconds = 0;
        int sampleRate = 0;
        int channels = 0;
    };

    // Takes the manifest's JSON text ({"beats/x/1.mp3": {"seconds": s,
    // "rate": r, "channels": c}, ...}), replacing what was there. Entries
    // that are not usable (a length that is not a positive number, a rate or
    // channel count out of range, a path that climbs out of the data folder)
    // are left out. False, and nothing kept, when the text is not a JSON
    // object.
    bool load(std::string_view manifestJson);
    void clear() { tracks_.clear(); }
    // The entry of a data path, or nullptr.
    const Track* find(std::string_view dataPath) const;
    std::size_t size() const { return tracks_.size(); }

private:
    std::map<std::string, Track, std::less<>> tracks_;
};

} // namespace engine
