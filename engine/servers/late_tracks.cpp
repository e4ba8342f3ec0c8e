/*
 * Reads a JSON manifest of track lengths, sample rates and channel counts into a table looked up
 * by path. load() replaces the whole table and skips unusable entries one by one, so true means
 * the manifest was a JSON object, not that every entry was kept. A pointer from find() is good
 * only until the next load().
 */
#include "engine/servers/late_tracks.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

// Accepts relative paths with no ".." component: "a/../b" is refused, "a..b/c" passes.
bool safePath(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool LateTracks::load(std::string_view manifestJson) {
    // Cleared before parsing, so a failed load leaves the table empty.
    tracks_.clear();
    // With exceptions turned off, malformed text gives a discarded value, which the object check
    // below rejects.
    auto json = nlohmann::json::parse(manifestJson, nullptr, false);
    if (!json.is_object()) {
        return false;
    }
    for (const auto& [path, entry] : json.items()) {
        if (!entry.is_object() || !safePath(path)) {
            continue;
        }
        auto seconds = entry.find("seconds");
        auto rate = entry.find("rate");
        auto channels = entry.find("channels");
        if (seconds == entry.end() || rate == entry.end() || channels == entry.end() ||
            !seconds->is_number() || !rate->is_number_integer() || !channels->is_number_integer()) {
            continue;
        }
        Track t;
        t.seconds = seconds->get<double>();
        t.sampleRate = rate->get<int>();
        t.channels = channels->get<int>();
        // Nothing plays for hours, below 8 kHz or with more than 8 channels.
        if (!std::isfinite(t.seconds) || t.seconds <= 0 || t.seconds > 36000 || t.sampleRate < 8000 ||
            t.sampleRate > 192000 || t.channels < 1 || t.channels > 8) {
            continue;
        }
        tracks_[path] = t;
    }
    return true;
}

const LateTracks::Track* LateTracks::find(std::string_view dataPath) const {
    auto it = tracks_.find(dataPath);
    return it == tracks_.end() ? nullptr : &it->second;
}

} // namespace engine
