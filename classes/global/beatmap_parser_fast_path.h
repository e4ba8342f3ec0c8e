#pragma once
// BeatmapParserFastPath: reads a beatmap resource in the plain shape the
// packaged resources have, straight into a note list, without building a
// JSON document. The splash loads all 51 resources inside one frame, and
// the document of a resource (one small array per note) costs more to build
// and free than everything else in the loading.
//
// It reads only what it fully understands: an object of the seven fields,
// each of its type, a map of exactly two lanes of [position, length] notes
// that are all playable, no key twice. Anything else (a fault, an unusual
// but valid shape, a third lane) gives nothing, and the full reader of
// TandleBeatmap reads the text and reports on it. So a resource it accepts is
// one the full reader reads without a fault, to the same values.

#include "classes/global/note_definition.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumblepaw {

class BeatmapParserFastPath {
public:
    // The fields of a resource that the library keeps.
    struct Resource {
        int bpm = 0;
        int offset = 0;
        std::string artist;
        std::string track_name;
        // Both lanes merged and sorted as notelinesToOneDimension does.
        std::vector<Note> notes;
    };

    // The resource, or nothing when the text is not in the plain shape.
    static std::optional<Resource> read(std::string_view text);
};

} // namespace tumblepaw
