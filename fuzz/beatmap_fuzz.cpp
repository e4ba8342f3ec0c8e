// Fuzz target: arbitrary bytes read as a beatmap resource by both readers of
// the beatmap library.
//
// The fast path takes only the plain shape of the packaged resources and
// promises that the full reader reads what it takes without a fault, to the
// same values; so whenever it returns a resource, the full reader must agree
// field for field and note for note. Whatever either reader returns must be
// playable (whole positions from 0, lengths 1 to 16, lanes 0 and 1), sorted
// by position, with a positive tempo; and no problem line may grow with the
// input (they quote bounded excerpts only).

#include "beatmap_editor/tandle_beatmap.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/beatmap_parser_fast_path.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tumblepaw::Note;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "beatmap reader invariant broken: %s\n", what);
        std::abort();
    }
}

// The longest problem line a resource may give: fixed words, a field name,
// note indices and one excerpt of JsonReader::EXCERPT_CHARS characters.
constexpr std::size_t LONGEST_FAULT = 300;

void checkPlayable(const std::vector<Note>& notes) {
    for (const Note& note : notes) {
        check(note.position >= 0, "no note before the track starts");
        check(note.length >= 1 && note.length <= 16, "every length is 1 to 16");
        check(note.noteline == 0 || note.noteline == 1, "every note is in lane 0 or 1");
    }
    check(std::is_sorted(notes.begin(), notes.end(),
                         [](const Note& a, const Note& b) { return a.position < b.position; }),
          "notes are sorted by position");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto fast = tumblepaw::BeatmapParserFastPath::read(text);
    tumblepaw::TandleBeatmap::ReadResult full = tumblepaw::TandleBeatmap::fromText(text);
    for (const std::string& fault : full.faults) {
        check(fault.size() <= LONGEST_FAULT, "a problem line quotes a bounded excerpt");
    }

    std::vector<Note> fullNotes;
    std::vector<std::string> skipped;
    if (full.beatmap) {
        check(full.beatmap->bpm > 0, "a usable resource has a tempo");
        static const engine::Variant noLane = engine::Variant::array();
        const engine::Variant& map = full.beatmap->map;
        fullNotes = tumblepaw::BeatmapParser::notelinesToOneDimension(
            map.size() > 0 ? map[0] : noLane, map.size() > 1 ? map[1] : noLane, &skipped);
        checkPlayable(fullNotes);
        for (const std::string& why : skipped) {
            check(why.size() <= LONGEST_FAULT, "a left-out note is described in a bounded line");
        }
    }

    if (fast) {
        checkPlayable(fast->notes);
        check(fast->bpm > 0, "the fast path takes a tempo");
        check(full.beatmap.has_value(), "what the fast path takes the full reader takes");
        check(full.faults.empty(), "what the fast path takes has no fault");
        check(full.beatmap->map.size() == 2, "what the fast path takes has two lanes");
        check(skipped.empty(), "what the fast path takes has only playable notes");
        check(fast->bpm == full.beatmap->bpm, "both read the same tempo");
        check(fast->offset == full.beatmap->offset, "both read the same offset");
        check(fast->artist == full.beatmap->artist, "both read the same artist");
        check(fast->track_name == full.beatmap->track_name, "both read the same track name");
        check(fast->notes == fullNotes, "both read the same notes in the same order");
    }
    return 0;
}
