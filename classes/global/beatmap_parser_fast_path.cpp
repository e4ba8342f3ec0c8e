#include "classes/global/beatmap_parser_fast_path.h"

#include "engine/core/json_reader.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace tumblepaw {

namespace {

// The same bounds as the full reader's: a note beyond them is a fault there.
constexpr long long kLastTick = 10'000'000;
constexpr long long kHighestTempo = 100'000;
// Digits of the longest whole number taken; 15 digits stay far below the
// range of long long.
constexpr std::ptrdiff_t kMostDigits = 15;

// A strict reader of the subset of JSON the resources use. Every function
// gives false on anything outside it; the caller then gives up on the text.
class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() {
        skipSpace();
        return at_ == end_;
    }

    bool take(char c) {
        skipSpace();
        if (at_ == end_ || *at_ != c) {
            return false;
        }
        ++at_;
        return true;
    }

    // A whole number as JSON writes it: no fraction, no exponent, no leading
    // zero; at most 15 digits. A 16th digit ends the reading before it is
    // multiplied in, so no number of digits can overflow.
    bool integer(long long& out) {
        skipSpace();
        bool negative = at_ != end_ && *at_ == '-';
        const char* digits = negative ? at_ + 1 : at_;
        const char* p = digits;
        long long value = 0;
        while (p != end_ && *p >= '0' && *p <= '9') {
            if (p - digits == kMostDigits) {
                return false;
            }
            value = value * 10 + (*p - '0');
            ++p;
        }
        std::ptrdiff_t count = p - digits;
        if (count == 0 || (*digits == '0' && count > 1)) {
            return false;
        }
        if (p != end_ && (*p == '.' || *p == 'e' || *p == 'E')) {
            return false;
        }
        at_ = p;
        out = negative ? -value : value;
        return true;
    }

    // A string. Plain ASCII is taken as it is; one with escapes or other
    // bytes is handed to the JSON library, which checks escapes and UTF-8
    // exactly as the full reader does.
    bool string(std::string& out) {
        skipSpace();
        if (at_ == end_ || *at_ != '"') {
            return false;
        }
        const char* start = at_;
        const char* p = at_ + 1;
        bool plain = true;
        for (; p != end_ && *p != '"'; ++p) {
            auto c = static_cast<unsigned char>(*p);
            if (c == '\\') {
                plain = false;
                if (++p == end_) {
                    return false;
                }
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0x80) {
                plain = false;
            }
        }
        if (p == end_) {
            return false;
        }
        at_ = p + 1;
        if (plain) {
            out.assign(start + 1, p);
            return true;
        }
        engine::JsonReader::Result decoded = engine::JsonReader::parse(std::string_view(start, at_ - start));
        if (!decoded.value.is_string()) {
            return false;
        }
        out = decoded.value.get<std::string>();
        return true;
    }

private:
    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    const char* at_;
    const char* end_;
};

bool readInt(Reader& in, int& out) {
    long long value = 0;
    if (!in.integer(value) || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// One lane: an array of [position, length] notes, every one playable.
bool readLane(Reader& in, int lane, std::vector<Note>& notes) {
    if (!in.take('[')) {
        return false;
    }
    if (in.take(']')) {
        return true;
    }
    do {
        long long position = 0;
        long long length = 0;
        if (!in.take('[') || !in.integer(position) || !in.take(',') || !in.integer(length) || !in.take(']')) {
            return false;
        }
        if (position < 0 || position > kLastTick || length < 1 || length > 16) {
            return false;
        }
        notes.push_back(Note{static_cast<int>(position), static_cast<int>(length), lane});
    } while (in.take(','));
    return in.take(']');
}

// Lane 0 before lane 1, then a stable sort by position: at one position
// lane 0 comes first and a lane's own notes keep their stored order. Lanes
// are stored in time order, so that is usually one merge.
std::vector<Note> mergeLanes(std::vector<Note> lane0, std::vector<Note> lane1) {
    auto earlier = [](const Note& a, const Note& b) { return a.position < b.position; };
    std::vector<Note> notes;
    notes.reserve(lane0.size() + lane1.size());
    if (std::is_sorted(lane0.begin(), lane0.end(), earlier) &&
        std::is_sorted(lane1.begin(), lane1.end(), earlier)) {
        std::merge(lane0.begin(), lane0.end(), lane1.begin(), lane1.end(), std::back_inserter(notes),
                   earlier);
        return notes;
    }
    notes.insert(notes.end(), lane0.begin(), lane0.end());
    notes.insert(notes.end(), lane1.begin(), lane1.end());
    std::stable_sort(notes.begin(), notes.end(), earlier);
    return notes;
}

// Exactly two lanes.
bool readMap(Reader& in, std::vector<Note>& notes) {
    std::vector<Note> lanes[2];
    if (!in.take('[') || !readLane(in, 0, lanes[0]) || !in.take(',') || !readLane(in, 1, lanes[1]) ||
        !in.take(']')) {
        return false;
    }
    notes = mergeLanes(std::move(lanes[0]), std::move(lanes[1]));
    return true;
}

} // namespace

std::optional<BeatmapParserFastPath::Resource> BeatmapParserFastPath::read(std::string_view text) {
    enum Field { Bpm, Offset, Notelines, Measures, Map, Artist, TrackName, FieldCount };
    static constexpr std::string_view kNames[FieldCount] = {"bpm", "offset", "notelines", "measures",
                                                            "map", "artist", "track_name"};
    Reader in(text);
    Resource res;
    bool seen[FieldCount] = {};
    int unused = 0;
    if (!in.take('{')) {
        return std::nullopt;
    }
    do {
        std::string key;
        if (!in.string(key) || !in.take(':')) {
            return std::nullopt;
        }
        auto named = std::find(std::begin(kNames), std::end(kNames), key);
        if (named == std::end(kNames)) {
            return std::nullopt; // another field: the full reader decides
        }
        auto field = static_cast<Field>(named - std::begin(kNames));
        if (seen[field]) {
            return std::nullopt; // a key twice
        }
        seen[field] = true;
        bool ok = false;
        switch (field) {
        case Bpm: {
            long long bpm = 0;
            ok = in.integer(bpm) && bpm > 0 && bpm <= kHighestTempo;
            res.bpm = static_cast<int>(bpm);
            break;
        }
        case Offset:
            ok = readInt(in, res.offset);
            break;
        case Notelines:
        case Measures:
            ok = readInt(in, unused);
            break;
        case Map:
            ok = readMap(in, res.notes);
            break;
        case Artist:
            ok = in.string(res.artist);
            break;
        case TrackName:
            ok = in.string(res.track_name);
            break;
        case FieldCount:
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
    } while (in.take(','));
    if (!in.take('}') || !in.atEnd()) {
        return std::nullopt;
    }
    // Without these the full reader notes a fault (or cannot use the resource).
    if (!seen[Bpm] || !seen[Map] || !seen[Artist] || !seen[TrackName]) {
        return std::nullopt;
    }
    return res;
}

} // namespace tumblepaw
