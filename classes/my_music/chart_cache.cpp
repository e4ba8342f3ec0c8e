/*
 * Keeps charting outcomes on disk as one JSON object per song. Writing puts a format number and
 * the song's fingerprint beside the outcome's own fields; reading takes the same object apart and
 * gives nothing when a part does not fit. An exact lookup is the general read plus a fingerprint
 * comparison, and listing turns kept file names back into song paths. No state is held between
 * calls, so each one goes to the disk.
 */
#include "classes/my_music/chart_cache.h"

#include "engine/servers/servers.h"

#include <fstream>
#include <sstream>

namespace tumblepaw {

namespace {

// Raise this when the JSON layout changes: readAny refuses any other number, and a file without
// one reads as 0.
constexpr int FORMAT = 1;

} // namespace

std::filesystem::path ChartCache::pathFor(const std::filesystem::path& song) {
    // The song's extension stays in the name, so a.mp3 and a.ogg are kept apart as a.mp3.json and
    // a.ogg.json.
    return song.parent_path() / FOLDER / (song.filename().string() + ".json");
}

std::optional<ChartCache::Kept> ChartCache::readAny(const std::filesystem::path& song) {
    std::ifstream in(pathFor(song), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text parses to a discarded value, which the is_object test turns
    // away.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || json.value("format", 0) != FORMAT) {
        return std::nullopt;
    }
    auto print = SongFingerprint::fromJson(json.value("fingerprint", nlohmann::json()));
    if (!print) {
        return std::nullopt;
    }
    auto outcome = songChartOutcomeFromJson(json);
    if (!outcome) {
        return std::nullopt;
    }
    return Kept{std::move(*print), std::move(*outcome)};
}

std::optional<SongChartOutcome> ChartCache::read(const std::filesystem::path& song,
                                                 const SongFingerprint& print) {
    std::optional<Kept> kept = readAny(song);
    if (!kept || !(kept->print == print)) {
        return std::nullopt;
    }
    return std::move(kept->outcome);
}

std::vector<std::filesystem::path> ChartCache::keptSongs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> songs;
    std::error_code error;
    std::filesystem::directory_iterator it(folder / FOLDER, error);
    const std::string ending = ".json";
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Undoes pathFor: "a.mp3.json" gives "a.mp3". A leftover "a.mp3.json.tmp" has the wrong
        // ending and is skipped.
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0 &&
            it->is_regular_file(error)) {
            songs.push_back(folder / name.substr(0, name.size() - ending.size()));
        }
    }
    return songs;
}

void ChartCache::remove(const std::filesystem::path& song) {
    std::error_code error;
    // False also when there was no such file, so storage hears only of real removals.
    if (std::filesystem::remove(pathFor(song), error)) {
        engine::servers().storage.afterUserWrite(pathFor(song));
    }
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
        // The inner block closes the stream before the rename. If the folder could not be made,
        // opening fails here and the test below returns false.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump();
        // Pushes buffered bytes out now, so that a full disk shows in the stream's state before
        // the old file is replaced.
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
