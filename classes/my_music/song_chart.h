#pragma once
// What charting one of the player's own songs gives: the song's three
// beatmap resources (easy, medium, hard) with its length and its tags, or
// the reason it could not be charted. A ChartFunction turns an audio file
// into one; the song library runs it off the main thread, so it must touch
// nothing but its arguments.

#include "beatmap_editor/tandle_beatmap.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace tumblepaw {

struct SongChart {
    std::array<TandleBeatmap, 3> beatmaps;
    double secondsLength = 0;
};

struct SongChartOutcome {
    std::optional<SongChart> chart;
    // One sentence for the player when there is no chart.
    std::string fault;
    // False when the fault is the game's, not the file's (a library it needs
    // is missing): the outcome is not kept, so the song is charted anew at the
    // next start. Not part of the JSON.
    bool filesFault = true;
};

// The outcome as JSON, as the chart cache keeps it and as a charter in
// another program (the browser's worker) hands it back: {"seconds",
// "beatmaps": [easy, medium, hard]} or {"fault"}.
nlohmann::json songChartOutcomeToJson(const SongChartOutcome& outcome);
// Nothing unless `json` holds a whole outcome of that shape.
std::optional<SongChartOutcome> songChartOutcomeFromJson(const nlohmann::json& json);

// (audio file path, progress from 0 to 1, cancel flag the function polls)
using ChartFunction = std::function<SongChartOutcome(
    const std::string& path, const std::function<void(float)>& progress, const std::atomic<bool>* cancel)>;

} // namespace tumblepaw
