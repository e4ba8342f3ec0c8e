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
    return songChartOutcomeFromJson(json);
}

bool ChartCache::write(const std::filesystem::path& song, const SongFingerprint& print,
                       const SongChartOutcome& outcome) {
    nlohmann::json json = songChartOutcomeToJson(outcome);
    json["format"] = FORMAT;
    json["fingerprint"] = print.toJson();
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
