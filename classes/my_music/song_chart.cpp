/*
 * Converts a charting outcome to JSON and back; the writer emits either the chart or the fault,
 * and the reader tests for them in the opposite order.
 */
#include "classes/my_music/song_chart.h"

namespace tumblepaw {

nlohmann::json songChartOutcomeToJson(const SongChartOutcome& outcome) {
    nlohmann::json json = nlohmann::json::object();
    // A chart wins: a fault set beside it is not written.
    if (outcome.chart) {
        json["seconds"] = outcome.chart->secondsLength;
        json["beatmaps"] = nlohmann::json::array();
        for (const TandleBeatmap& beatmap : outcome.chart->beatmaps) {
            json["beatmaps"].push_back(beatmap.toJson());
        }
    } else {
        json["fault"] = outcome.fault;
    }
    return json;
}

std::optional<SongChartOutcome> songChartOutcomeFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    SongChartOutcome outcome;
    // A string fault, even an empty one, settles the outcome before any beatmaps are looked at;
    // filesFault keeps its default, true.
    if (const auto fault = json.find("fault"); fault != json.end() && fault->is_string()) {
        outcome.fault = fault->get<std::string>();
        return outcome;
    }
    const auto beatmaps = json.find("beatmaps");
    const auto seconds = json.find("seconds");
    // The loop below indexes exactly three entries, so two or four are refused here.
    if (beatmaps == json.end() || !beatmaps->is_array() || beatmaps->size() != 3 || seconds == json.end() ||
        !seconds->is_number()) {
        return std::nullopt;
    }
    SongChart chart;
    chart.secondsLength = seconds->get<double>();
    for (size_t d = 0; d < 3; ++d) {
        TandleBeatmap::ReadResult read = TandleBeatmap::fromJson((*beatmaps)[d]);
        // One unreadable beatmap discards all three.
        if (!read.beatmap) {
            return std::nullopt;
        }
        chart.beatmaps[d] = std::move(*read.beatmap);
    }
    outcome.chart = std::move(chart);
    return outcome;
}

} // namespace tumblepaw
