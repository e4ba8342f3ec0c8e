#pragma once
// Songs for the tests of the player's own music: a short WAV written on
// the spot, and a fixture charter that stands in for the listening library
// (tests only): it reads a WAV's length from its header and puts one short
// note on every beat of a 120 BPM grid, lanes in turn, at every difficulty.
// Anything that is no WAV is refused with the decoder's sentence.

#include "classes/my_music/song_chart.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace tumblepaw::testing {

// Mono 16-bit PCM at 22050 Hz, a soft square tone; `seconds` long.
inline void writeWav(const std::filesystem::path& file, double seconds) {
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        u16(static_cast<std::uint16_t>((i / 50) % 2 == 0 ? 3000 : -3000));
    }
}

// The seconds of a WAV as writeWav makes them; 0 when it is none.
inline double wavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[44] = {};
    in.read(header, sizeof header);
    if (!in || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        return 0;
    }
    std::uint32_t byteRate = 0, dataBytes = 0;
    std::memcpy(&byteRate, header + 28, 4);
    std::memcpy(&dataBytes, header + 40, 4);
    return byteRate == 0 ? 0 : static_cast<double>(dataBytes) / byteRate;
}

// The fixture charter; `calls` counts the songs it was asked to chart.
inline ChartFunction fixtureCharter(std::atomic<int>* calls = nullptr) {
    return [calls](const std::string& path, const std::function<void(float)>& progress,
                   const std::atomic<bool>*) {
        if (calls != nullptr) {
            ++*calls;
        }
        SongChartOutcome outcome;
        const double seconds = wavSeconds(path);
        if (seconds <= 0) {
            outcome.fault = "The song " + std::filesystem::path(path).filename().string() +
                            " is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).";
            return outcome;
        }
        SongChart chart;
        chart.secondsLength = seconds;
        const int beats = static_cast<int>(seconds * 2) - 2;
        for (TandleBeatmap& beatmap : chart.beatmaps) {
            beatmap.bpm = 120;
            beatmap.notelines = 2;
            beatmap.measures = beats / 4 + 1;
            beatmap.artist = "Fixture";
            beatmap.track_name = std::filesystem::path(path).stem().string();
            beatmap.map = engine::Variant::array({engine::Variant::array(), engine::Variant::array()});
            for (int beat = 1; beat <= beats; ++beat) {
                beatmap.map[beat % 2].push_back(engine::Variant::array({beat * 4, 16}));
            }
        }
        progress(1);
        outcome.chart = std::move(chart);
        return outcome;
    };
}

} // namespace tumblepaw::testing
