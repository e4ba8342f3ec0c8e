#pragma once
// A track for the menus' tests made from the short fixture tone, so a
// playlist track really ends within a second. Each track has a stream of
// its own, named after the track.

#include "classes/global/beatmap_parser.h"
#include "engine/servers/audio_stream.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tumblepaw::testing {

inline BeatmapParser::Beatmap toneTrack(const std::string& name, const std::string& artist) {
    std::ifstream in(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    BeatmapParser::Beatmap beatmap;
    beatmap.mp3 = engine::AudioStream::fromBytes(bytes.str(), name + ".mp3");
    beatmap.BPM = 120;
    beatmap.artist = artist;
    beatmap.track_name = name;
    // One note at each difficulty: a track the menu lets the player start.
    for (std::vector<Note>* notes : {&beatmap.easy_map, &beatmap.medium_map, &beatmap.hard_map}) {
        notes->push_back({0, 16, 0});
    }
    return beatmap;
}

} // namespace tumblepaw::testing
