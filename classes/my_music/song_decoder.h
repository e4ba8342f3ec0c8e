#pragma once
// Decoding of the player's own songs: a song file becomes mono samples for
// the charter, with its artist and title. Runs on any thread and needs no
// audio device (SDL_mixer decodes only into an opened device's stream):
// MP3 through libmpg123, the decoder the game's player uses, gapless as it
// plays; Ogg Vorbis and Opus, FLAC and WAV through libsndfile. Both are
// Debian's.

#include <optional>
#include <string>
#include <vector>

namespace tumblepaw {

struct DecodedSong {
    // The song's channels averaged, from -1 to 1.
    std::vector<float> mono;
    int sampleRate = 0;
    // From the file's tags; `artist` is empty and `title` the file's name
    // (without its folder and extension) when the file carries none.
    std::string artist;
    std::string title;
    // What the decoding library said when it stopped before the end (the
    // rest of a damaged file is left out); empty when it read to the end.
    std::string damage;
};

// The song, or a one-sentence fault saying why there is none.
struct DecodeResult {
    std::optional<DecodedSong> song;
    std::string fault;
};

// Longest song decoded, in seconds: a longer file (an audio book, a whole
// album in one file) would take hundreds of megabytes and is refused.
inline constexpr double MAX_SONG_SECONDS = 20 * 60;

DecodeResult decodeSong(const std::string& path);

} // namespace tumblepaw
