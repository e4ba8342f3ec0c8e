// The song decoder of the browser build, where the desktop's libraries are
// not: MP3 through dr_mp3, the decoder the page's SDL_mixer plays songs
// with, so the charted notes fall where the page is heard; WAV and the tags
// through the game's own readers. It runs in the page's charting worker
// (and on the page's thread only for --play, which waits for the chart).

#include "classes/my_music/song_decoder.h"
#include "classes/my_music/song_tags.h"
#include "classes/my_music/wav_song.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The decoder's functions are this file's own: SDL_mixer has a copy of them
// in the same program.
#define DRMP3_API static
#define DR_MP3_IMPLEMENTATION
#define DR_MP3_NO_STDIO
#include <dr_libs/dr_mp3.h>

namespace tumblepaw {

namespace {

DecodeResult decodeMp3(std::span<const std::uint8_t> file, const std::string& name) {
    DecodeResult result;
    // dr_mp3 reads the sound only: the tags around it are skipped first.
    const TagSpans tags = mp3TagSpans(file);
    const std::span<const std::uint8_t> sound =
        file.subspan(tags.atStart, file.size() - tags.atStart - tags.atEnd);
    drmp3 mp3;
    if (sound.empty() || !drmp3_init_memory(&mp3, sound.data(), sound.size(), nullptr)) {
        result.fault = "The song " + name + " is not an MP3 file the game can read.";
        return result;
    }
    DecodedSong song;
    song.sampleRate = static_cast<int>(mp3.sampleRate);
    const auto channels = static_cast<size_t>(mp3.channels);
    const auto maxFrames = static_cast<size_t>(MAX_SONG_SECONDS * song.sampleRate);
    constexpr size_t CHUNK_FRAMES = 4096;
    std::vector<float> chunk(CHUNK_FRAMES * std::max<size_t>(channels, 1));
    while (channels > 0) {
        const auto got = static_cast<size_t>(drmp3_read_pcm_frames_f32(&mp3, CHUNK_FRAMES, chunk.data()));
        for (size_t f = 0; f < got; ++f) {
            float sum = 0.0f;
            for (size_t c = 0; c < channels; ++c) {
                sum += chunk[f * channels + c];
            }
            song.mono.push_back(sum / static_cast<float>(channels));
        }
        if (song.mono.size() > maxFrames) {
            drmp3_uninit(&mp3);
            result.fault = "The song " + name + " is longer than 20 minutes.";
            return result;
        }
        if (got < CHUNK_FRAMES) {
            break;
        }
    }
    drmp3_uninit(&mp3);
    const SongTags read = readMp3Tags(file);
    song.artist = read.artist;
    song.title = read.title;
    result.song = std::move(song);
    return result;
}

} // namespace

DecodeResult decodeSong(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    if (!in || !std::filesystem::is_regular_file(path, error)) {
        return {std::nullopt, "The song " + name + " is not a file that can be read."};
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    DecodeResult result = looksLikeWav(file) ? decodeWav(file, name) : decodeMp3(file, name);
    if (!result.song) {
        return result;
    }
    DecodedSong& song = *result.song;
    // As on the desktop: a second of sound is the least that can be charted.
    if (song.mono.size() < static_cast<size_t>(song.sampleRate)) {
        return {std::nullopt, "The song " + name + " is shorter than a second, or damaged."};
    }
    if (song.title.empty()) {
        song.title = std::filesystem::path(path).stem().string();
    }
    return result;
}

} // namespace tumblepaw
