#include "classes/my_music/chart_cache.h"

#include "engine/servers/servers.h"

#include <fstream>
#include <sstream>

namespace tumblepaw {

namespace {

constexpr int FORMAT = 1;

} // namespace

std::filesystem::path ChartCache::pathFor(const std::filesystem::path& song) {
    return song.parent_path() / FOLDER / (song.filename().string() + ".json");
}

std::optional<SongChartOutcome> ChartCache::read(const std::filesystem::path& song,
                                                 const SongFingerprint& print) {
    std::ifstream in(pathFor(song), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || json.value("format", 0) != FORMAT) {
        return std::nullopt;
    }
    const auto kept = SongFingerprint::fromJson(json.value("fingerprint", nlohmann::json()));
    if (!kept || !(*kept == print)) {
        return std::nullopt;
    }
    SongChartOutcome outcome;
    if (const auto fault = json.find("fault"); fault != json.end() && fault->is_string()) {
        outcome.fault = fault->get<std::string>();
        return outcome;
    }
    const auto beatmaps = json.find("beatmaps");
    const auto seconds = json.find("seconds");
    if (beatmaps == json.end() || !beatmaps->is_array() || beatmaps->size() != 3 || seconds == json.end() ||
        !seconds->is_number()) {
        return std::nullopt;
    }
    SongChart chart;
    chart.secondsLength = seconds->get<double>();
    for (size_t d = 0; d < 3; ++d) {
        TandleBeatmap::ReadResult read = TandleBeatmap::fromJson((*beatmaps)[d]);
        if (!read.beatmap) {
            return std::nullopt;
        }
        chart.beatmaps[d] = std::move(*read.beatmap);
    }
    outcome.chart = std::move(chart);
    return outcome;
}

bool ChartCache::write(const std::filesystem::path& song, const SongFingerprint& print,
                       const SongChartOutcome& outcome) {
    nlohmann::json json = {{"format", FORMAT}, {"fingerprint", print.toJson()}};
    if (outcome.chart) {
        json["seconds"] = outcome.chart->secondsLength;
        json["beatmaps"] = nlohmann::json::array();
        for (const TandleBeatmap& beatmap : outcome.chart->beatmaps) {
            json["beatmaps"].push_back(beatmap.toJson());
        }
    } else {
        json["fault"] = outcome.fault;
    }
    const std::filesystem::path path = pathFor(song);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump();
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    engine::servers().storage.afterUserWrite(path);
    return true;
}

} // namespace tumblepaw
