/*
 * Turns beatmap JSON into a TandleBeatmap and back. Reading runs as a chain: load fetches the
 * file's text, fromText parses it and fromJson checks the fields, and a failure at one stage
 * returns at once with a fault and no beatmap. Within fromJson only a non-object or a bad bpm is
 * fatal; other faults pile up in the same result beside a usable beatmap.
 */
#include "beatmap_editor/tandle_beatmap.h"

#include "engine/core/json_reader.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

namespace {

bool isWholeNumber(const engine::Variant& v) {
    return v.is_number_integer() || v.is_number_unsigned();
}

// A whole-number field that is never read by the game: a wrong value is
// noted and read as 0.
int optionalWhole(const engine::Variant& json, const char* key, std::vector<std::string>& faults) {
    auto it = json.find(key);
    // Absence is silent here, whereas optionalText reports a missing key as a fault.
    if (it == json.end()) {
        return 0;
    }
    if (!isWholeNumber(*it)) {
        faults.push_back(std::string("field ") + key + " is not a whole number (read as 0)");
        return 0;
    }
    return it->get<int>();
}

std::string optionalText(const engine::Variant& json, const char* key, std::vector<std::string>& faults) {
    auto it = json.find(key);
    if (it == json.end()) {
        faults.push_back(std::string("field ") + key + " is missing (read as empty)");
        return {};
    }
    if (!it->is_string()) {
        faults.push_back(std::string("field ") + key + " is not a text (read as empty)");
        return {};
    }
    return it->get<std::string>();
}

} // namespace

TandleBeatmap::ReadResult TandleBeatmap::fromJson(engine::Variant json) {
    ReadResult result;
    if (!json.is_object()) {
        result.faults.push_back("not a JSON object");
        return result;
    }
    TandleBeatmap beatmap;
    auto bpm = json.find("bpm");
    // A fractional tempo such as 120.5 is refused here, not rounded.
    if (bpm == json.end() || !isWholeNumber(*bpm)) {
        result.faults.push_back("field bpm is missing or not a whole number");
        return result;
    }
    // A tempo of 0 would make the tick infinitely long; huge ones overflow.
    if (!bpm->is_number_integer() || bpm->get<long long>() <= 0 || bpm->get<long long>() > 100000) {
        result.faults.push_back("field bpm " + bpm->dump() + " is not a tempo");
        return result;
    }
    // The range check above leaves 1 to 100000, so the narrowing to int loses nothing.
    beatmap.bpm = bpm->get<int>();
    beatmap.offset = optionalWhole(json, "offset", result.faults);
    beatmap.notelines = optionalWhole(json, "notelines", result.faults);
    beatmap.measures = optionalWhole(json, "measures", result.faults);
    auto map = json.find("map");
    if (map == json.end() || !map->is_array()) {
        result.faults.push_back("field map is missing or not an array (read as no lanes)");
    } else {
        // Moving empties only this element of the local json; its key stays, and the lookups of
        // artist and track_name below are unaffected.
        beatmap.map = std::move(*map);
    }
    beatmap.artist = optionalText(json, "artist", result.faults);
    beatmap.track_name = optionalText(json, "track_name", result.faults);
    // The one place the optional is filled, so callers must test beatmap, not whether faults is
    // empty, to learn if the read succeeded.
    result.beatmap = std::move(beatmap);
    return result;
}

TandleBeatmap::ReadResult TandleBeatmap::fromText(std::string_view text) {
    engine::JsonReader::Result json = engine::JsonReader::parse(text);
    if (!json.ok()) {
        ReadResult result;
        result.faults.push_back(std::move(json.error));
        return result;
    }
    return fromJson(std::move(json.value));
}

TandleBeatmap::ReadResult TandleBeatmap::load(std::string_view dataPath) {
    auto text = engine::servers().storage.readDataFile(dataPath);
    if (!text) {
        ReadResult result;
        result.faults.push_back("is missing or unreadable");
        return result;
    }
    return fromText(*text);
}

// Writes the same seven keys fromJson looks up. A default-constructed beatmap does not survive the
// round trip: its bpm of 0 is refused on reading.
engine::Variant TandleBeatmap::toJson() const {
    return engine::Variant{
        {"bpm", bpm}, {"offset", offset}, {"notelines", notelines},  {"measures", measures},
        {"map", map}, {"artist", artist}, {"track_name", track_name}};
}

} // namespace tumblepaw
