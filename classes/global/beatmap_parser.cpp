#include "classes/global/beatmap_parser.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"
#include "engine/servers/unicode_rules.h"

#include <algorithm>
#include <cctype>

namespace tumblepaw {

namespace {

// A whole number within `low`..`high`, or nothing. A number above the range
// of long long is read as unsigned, and must not wrap on the way.
std::optional<int> wholeWithin(const engine::Variant& value, long long low, long long high) {
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(high) ||
            (low > 0 && u < static_cast<unsigned long long>(low))) {
            return std::nullopt;
        }
        return static_cast<int>(u);
    }
    long long v = value.get<long long>();
    if (v < low || v > high) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// Reads one note [position, length]; nullopt with a reason when it is not one.
std::optional<Note> readNote(const engine::Variant& note, int lane, std::string& why) {
    if (!note.is_array() || note.size() < 2 || !note[0].is_number_integer() || !note[1].is_number_integer()) {
        why = "is not two whole numbers: " + engine::JsonReader::excerpt(note);
        return std::nullopt;
    }
    std::optional<int> position = wholeWithin(note[0], 0, 10'000'000);
    if (!position) {
        why = "has position " + note[0].dump() + ", which is not a tick of the track";
        return std::nullopt;
    }
    std::optional<int> length = wholeWithin(note[1], 1, 16);
    if (!length) {
        why = "has length " + note[1].dump() + " outside 1 to 16";
        return std::nullopt;
    }
    return Note{*position, *length, lane};
}

} // namespace

const std::vector<Note>& BeatmapParser::Beatmap::notesFor(int difficulty) const {
    switch (difficulty) {
    case 1:
        return medium_map;
    case 2:
        return hard_map;
    default:
        return easy_map;
    }
}

void BeatmapParser::startLoading() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    ++loadCount_;
    engine::StartupTimes::Scope scope("tracks and beatmaps");
    vanilla_beatmaps = loadBeatmaps(VANILLA_PACK_PATHS);
    vanilla_ids = makeIds(vanilla_beatmaps);
    hell_beatmaps = loadBeatmaps(HELL_PACK_PATHS);
    hell_ids = makeIds(hell_beatmaps);
    tutorial_beatmaps = loadBeatmaps(TUTORIAL_PACK_PATHS);
    // The developer pack is optional data: it is loaded quietly, without the
    // load line of the game's own packs, and only when it is there.
    if (engine::servers().storage.dataFileExists(TEST_PACK_PATHS[0])) {
        for (std::string_view path : TEST_PACK_PATHS) {
            test_beatmaps.push_back(loadOne(path));
        }
    }
}

std::vector<BeatmapParser::Beatmap> BeatmapParser::loadBeatmaps(const std::vector<std::string_view>& paths) {
    std::vector<Beatmap> result;
    result.reserve(paths.size());
    for (std::string_view path : paths) {
        engine::logLine(name() + ": loading beatmap from " + std::string(path));
        result.push_back(loadOne(path));
    }
    return result;
}

BeatmapParser::Beatmap BeatmapParser::loadOne(std::string_view trackPath) {
    Beatmap beatmap;
    // The stream reports its own diagnostic when the file is missing or is
    // not audio; the track then simply stays silent.
    beatmap.mp3 = engine::AudioStream::fromFile(trackPath, name());
    bool headerTaken = false;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        std::string path = resourcePath(trackPath, difficulty);
        std::optional<BeatmapParserFastPath::Resource> res = readResource(path);
        std::vector<Note> notes;
        if (res) {
            // Tempo, offset and texts come from the easy resource; only when
            // it is unusable does the next usable one stand in, so a track
            // never gets a tempo of 0.
            if (!headerTaken) {
                headerTaken = true;
                beatmap.BPM = res->bpm;
                beatmap.offset = static_cast<float>(res->offset);
                beatmap.artist = std::move(res->artist);
                beatmap.track_name = std::move(res->track_name);
                if (difficulty != 0) {
                    reportFault(path, "stands in for the unusable easy resource's tempo and texts");
                }
            }
            notes = std::move(res->notes);
            if (notes.empty()) {
                reportFault(path, "has no playable notes");
            }
        }
        switch (difficulty) {
        case 0:
            beatmap.easy_map = std::move(notes);
            break;
        case 1:
            beatmap.medium_map = std::move(notes);
            break;
        default:
            beatmap.hard_map = std::move(notes);
            break;
        }
    }
    return beatmap;
}

std::optional<BeatmapParserFastPath::Resource> BeatmapParser::readResource(const std::string& path) {
    std::optional<std::string> text = engine::servers().storage.readDataFile(path);
    if (text) {
        if (auto plain = BeatmapParserFastPath::read(*text)) {
            return plain;
        }
    }
    // Anything the fast path does not take is read in full, and its faults
    // are reported.
    TandleBeatmap::ReadResult read = text ? TandleBeatmap::fromText(*text) : TandleBeatmap::load(path);
    for (const std::string& fault : read.faults) {
        reportFault(path, fault);
    }
    if (!read.beatmap) {
        return std::nullopt;
    }
    const TandleBeatmap& full = *read.beatmap;
    BeatmapParserFastPath::Resource res{full.bpm, full.offset, full.artist, full.track_name, {}};
    static const engine::Variant noLane = engine::Variant::array();
    if (full.map.size() < 2) {
        reportFault(path, "map has " + std::to_string(full.map.size()) +
                              " lane(s), needs 2 (the missing lanes count as empty)");
    }
    const engine::Variant& lane0 = full.map.size() > 0 ? full.map[0] : noLane;
    const engine::Variant& lane1 = full.map.size() > 1 ? full.map[1] : noLane;
    std::vector<std::string> skipped;
    res.notes = notelinesToOneDimension(lane0, lane1, &skipped);
    if (!skipped.empty()) {
        reportFault(path, std::to_string(skipped.size()) + " note(s) left out; the first " + skipped[0]);
    }
    return res;
}

std::vector<std::string> BeatmapParser::makeIds(const std::vector<Beatmap>& beatmaps) {
    std::vector<std::string> ids;
    ids.reserve(beatmaps.size());
    for (const Beatmap& b : beatmaps) {
        ids.push_back(makeId(b.track_name));
    }
    return ids;
}

std::string BeatmapParser::makeId(std::string_view trackName) {
    // Full Unicode lower-casing under the root locale (no language's special
    // rules, so an id never depends on the player's language): "ÉTÉ Дом"
    // gives "étéдом". Bytes that are not UTF-8 read as U+FFFD.
    std::string lowered = engine::UnicodeRules::lowerCase(trackName);
    std::string id;
    id.reserve(lowered.size());
    for (char c : lowered) {
        switch (c) {
        case ' ':
        case '.':
        case '&':
        case '(':
        case ')':
        case ',':
        case '-':
            break;
        default:
            id += c;
        }
    }
    return id;
}

std::vector<Note> BeatmapParser::notelinesToOneDimension(const engine::Variant& lane0,
                                                         const engine::Variant& lane1,
                                                         std::vector<std::string>* skipped) {
    std::vector<Note> notes;
    const engine::Variant* lanes[2] = {&lane0, &lane1};
    for (int lane = 0; lane < 2; ++lane) {
        const engine::Variant& stored = *lanes[lane];
        if (!stored.is_array()) {
            if (skipped != nullptr && !stored.is_null()) {
                skipped->push_back("lane " + std::to_string(lane) + " is not an array");
            }
            continue;
        }
        for (size_t i = 0; i < stored.size(); ++i) {
            std::string why;
            if (auto note = readNote(stored[i], lane, why)) {
                notes.push_back(*note);
            } else if (skipped != nullptr) {
                skipped->push_back("(lane " + std::to_string(lane) + ", note " + std::to_string(i) + ") " +
                                   why);
            }
        }
    }
    // Flattened lane 0 before lane 1, then a stable sort: equal positions
    // keep that order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.position < b.position; });
    return notes;
}

std::string BeatmapParser::resourcePath(std::string_view trackPath, int difficulty) {
    std::string path(trackPath);
    std::string_view suffix = DIFFICULTY_SUFFIXES[std::clamp(difficulty, 0, 2)];
    constexpr std::string_view mp3 = ".mp3";
    if (path.size() >= mp3.size() && path.compare(path.size() - mp3.size(), mp3.size(), mp3) == 0) {
        path.resize(path.size() - mp3.size());
    }
    return path + std::string(suffix) + std::string(RESOURCE_EXTENSION);
}

void BeatmapParser::reportFault(std::string_view file, std::string_view fault) {
    std::string line = name() + ": " + std::string(file) + " " + std::string(fault);
    engine::logError(line);
    faults_.push_back(std::move(line));
}

BeatmapParser* findBeatmapParser(const engine::Node* anyNodeInTree) {
    if (anyNodeInTree == nullptr || anyNodeInTree->getTree() == nullptr) {
        return nullptr;
    }
    return anyNodeInTree->getTree()->root()->getNodeOrNull<BeatmapParser>("BeatmapParser");
}

} // namespace tumblepaw
