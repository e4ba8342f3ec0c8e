#pragma once
// TandleBeatmap: the beatmap resource, one difficulty of one track as it is
// stored beside the track's MP3 (a JSON object of seven fields). Reading one
// from outside data never asserts: every fault is described in one sentence
// and the caller decides how to fall back.

#include "engine/core/variant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumblepaw {

struct TandleBeatmap {
    // Tempo in beats per minute; one beat is four ticks.
    int bpm = 0;
    // Stored and copied into the loaded track; the level's timing ignores it.
    int offset = 0;
    // Stored, never read.
    int notelines = 0;
    int measures = 0;
    // One array of notes per lane (0 left, 1 right); each note is
    // [position, length]. Further lanes are kept but never read.
    engine::Variant map = engine::Variant::array();
    std::string artist;
    std::string track_name;

    struct ReadResult;

    // Reads the fields from a parsed JSON value. Unusable without an object
    // or without a positive whole `bpm`; a missing or mistyped `map` reads as
    // no lanes, missing texts as empty, missing whole numbers as 0.
    // (Taken by value: a parsed document is moved in, not copied.)
    static ReadResult fromJson(engine::Variant json);
    // Parses JSON text first; text that does not parse is unusable.
    static ReadResult fromText(std::string_view text);
    // Reads a file of the packaged data folder.
    static ReadResult load(std::string_view dataPath);

    engine::Variant toJson() const;
};

// What reading a resource gave: the resource when it is usable, and the
// faults found (a usable resource can carry some too, such as a mistyped
// field read as its default).
struct TandleBeatmap::ReadResult {
    std::optional<TandleBeatmap> beatmap;
    std::vector<std::string> faults;
};

} // namespace tumblepaw
