/*
 * Finds a title and an artist in the bytes of an MP3 and turns them into short UTF-8 strings.
 * readMp3Tags() has the header at the start checked, walks the ID3v2 frames behind it, then fills
 * whatever is still empty from the 128 bytes at the end. Both routes pass their text through
 * tagText(), which decodes, cuts and trims it. mp3TagSpans() relies on the same header check, so
 * what is read as a tag and what is to be skipped agree.
 */
#include "classes/my_music/song_tags.h"

#include "engine/servers/utf8.h"

#include <optional>
#include <vector>

namespace tumblepaw {

namespace {

// Takes the place of half a surrogate pair, which UTF-8 cannot express.
constexpr char32_t REPLACEMENT = U'\uFFFD';

// Joins surrogate pairs into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600. An odd byte at the end is dropped.
std::u32string fromUtf16(std::span<const std::uint8_t> b, bool bigEndian) {
    std::u32string cps;
    auto unit = [&](size_t at) {
        return bigEndian ? static_cast<std::uint32_t>(b[at] << 8 | b[at + 1])
                         : static_cast<std::uint32_t>(b[at + 1] << 8 | b[at]);
    };
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cps.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A high half without its low half costs only itself; the unit after it is read on its own
        // in the next round.
        cps.push_back(u >= 0xD800 && u <= 0xDFFF ? REPLACEMENT : u);
    }
    return cps;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The caller makes sure that `count` bytes exist from `at`, and that `count` is at most 4, or the
// top bytes would be shifted out.
std::uint32_t bigEndian(std::span<const std::uint8_t> b, size_t at, size_t count) {
    std::uint32_t value = 0;
    for (size_t k = 0; k < count; ++k) {
        value = value << 8 | b[at + k];
    }
    return value;
}

// A 28-bit size kept in four bytes of seven bits; nothing when a byte has
// its high bit set (not a size at all).
std::optional<std::uint32_t> syncsafe(std::span<const std::uint8_t> b, size_t at) {
    // Bytes 00 00 02 01 give 2 * 128 + 1 = 257. The caller makes sure that four bytes are there.
    std::uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) {
        if ((b[at + k] & 0x80) != 0) {
            return std::nullopt;
        }
        value = value << 7 | b[at + k];
    }
    return value;
}

// Undoes the "unsynchronisation" of ID3v2, which puts a zero after every
// 0xFF byte that could be mistaken for the start of a sound frame.
std::vector<std::uint8_t> resynchronised(std::span<const std::uint8_t> b) {
    std::vector<std::uint8_t> out;
    out.reserve(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        out.push_back(b[i]);
        // Only one zero goes with each 0xFF: FF 00 00 becomes FF 00, so a zero that belongs to the
        // data survives.
        if (b[i] == 0xFF && i + 1 < b.size() && b[i + 1] == 0x00) {
            ++i;
        }
    }
    return out;
}

struct Id3v2Header {
    int version = 0;
    std::uint8_t flags = 0;
    // The tag's bytes after its 10-byte header (frames, padding).
    size_t bodySize = 0;
    // The whole tag, with its header and footer.
    size_t totalSize = 0;
};

// Success means the file has at least 10 bytes, which readId3v2() needs for its subtraction. The
// sizes are the tag's own claim and may exceed the file, so callers cap them.
std::optional<Id3v2Header> id3v2Header(std::span<const std::uint8_t> file) {
    if (file.size() < 10 || file[0] != 'I' || file[1] != 'D' || file[2] != '3' || file[3] < 2 ||
        file[3] > 4 || file[4] == 0xFF) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> size = syncsafe(file, 6);
    if (!size) {
        return std::nullopt;
    }
    Id3v2Header header;
    header.version = file[3];
    header.flags = file[5];
    header.bodySize = *size;
    // Only 2.4 has a footer, a further 10 bytes that bodySize leaves out: a body of 1000 with a
    // footer makes 1020 in all.
    const bool footer = header.version == 4 && (header.flags & 0x10) != 0;
    header.totalSize = 10 + header.bodySize + (footer ? 10 : 0);
    return header;
}

void readId3v2(std::span<const std::uint8_t> file, const Id3v2Header& header, SongTags& tags) {
    // A tag that says it is longer than the file is read as far as it goes.
    std::span<const std::uint8_t> raw = file.subspan(10, std::min(header.bodySize, file.size() - 10));
    // Declared out here because `raw` may become a view of it for the rest of the function.
    std::vector<std::uint8_t> undone;
    // Before 2.4 the whole body is undone at once, ahead of reading any size in it; in 2.4 each
    // frame says for itself, further down.
    if (header.version < 4 && (header.flags & 0x80) != 0) {
        undone = resynchronised(raw);
        raw = undone;
    }
    size_t at = 0;
    if ((header.flags & 0x40) != 0 && header.version >= 3) {
        // The extended header: its size counts itself in 2.4, not in 2.3.
        if (raw.size() < 4) {
            return;
        }
        // A stored 6 in 2.3 means 10 bytes to skip, its own four included; in 2.4 the stored
        // number is already the full count.
        const std::optional<std::uint32_t> size =
            header.version == 4 ? syncsafe(raw, 0) : std::optional<std::uint32_t>(bigEndian(raw, 0, 4) + 4);
        if (!size || *size > raw.size()) {
            return;
        }
        at = *size;
    }
    const size_t idLength = header.version == 2 ? 3 : 4;
    const size_t frameHeader = header.version == 2 ? 6 : 10;
    // A zero where a frame's name should begin is padding, so the frames end there.
    while (at + frameHeader <= raw.size() && raw[at] != 0) {
        const std::string id(raw.begin() + static_cast<std::ptrdiff_t>(at),
                             raw.begin() + static_cast<std::ptrdiff_t>(at + idLength));
        // The size is coded differently in each version: 00 00 02 01 is 513 in 2.3 but 257 in 2.4.
        std::optional<std::uint32_t> size;
        if (header.version == 2) {
            size = bigEndian(raw, at + 3, 3);
        } else if (header.version == 3) {
            size = bigEndian(raw, at + 4, 4);
        } else {
            size = syncsafe(raw, at + 4);
        }
        // The loop condition keeps this subtraction from going below zero. A frame that overruns
        // the tag ends the reading, and what earlier frames gave stays.
        if (!size || *size > raw.size() - at - frameHeader) {
            return;
        }
        const std::uint8_t format = header.version == 2 ? 0 : raw[at + 9];
        std::span<const std::uint8_t> data = raw.subspan(at + frameHeader, *size);
        // Moved on before the frame is judged, so that the `continue` below goes to the next frame
        // instead of looping on this one.
        at += frameHeader + *size;
        // Compressed or encrypted frames (and 2.4's grouping and length
        // bytes) are not text one can read here.
        const bool plain =
            header.version == 2 || (header.version == 3 ? (format & 0xE0) == 0 : (format & 0x4D) == 0);
        std::string* into = id == "TIT2" || id == "TT2"   ? &tags.title
                            : id == "TPE1" || id == "TP1" ? &tags.artist
                                                          : nullptr;
        // The first frame that yields text wins. The check for empty data also protects data[0],
        // the encoding byte, below.
        if (into == nullptr || !plain || data.empty() || !into->empty()) {
            continue;
        }
        std::vector<std::uint8_t> frameUndone;
        if (header.version == 4 && (format & 0x02) != 0) {
            frameUndone = resynchronised(data);
            data = frameUndone;
        }
        *into = tagText(data.subspan(1), data[0]);
    }
}

} // namespace

std::string tagText(std::span<const std::uint8_t> bytes, int encoding) {
    std::u32string cps;
    if (encoding == 0) {
        // ISO-8859-1 bytes equal their code points: E9 is U+00E9.
        for (std::uint8_t b : bytes) {
            cps.push_back(b);
        }
    } else if (encoding == 1 || encoding == 2) {
        // Encoding 1 without a byte order mark is read as little-endian.
        bool big = encoding == 2;
        if (encoding == 1 && bytes.size() >= 2) {
            if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
                bytes = bytes.subspan(2);
            } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
                big = true;
                bytes = bytes.subspan(2);
            }
        }
        cps = fromUtf16(bytes, big);
    } else if (encoding == 3) {
        cps = engine::decodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } else {
        // An encoding not known here gives no text, which leaves the field open for a later frame
        // or the ID3v1 tag.
        return {};
    }
    std::string out;
    for (char32_t cp : cps) {
        // Ends ID3v1 fields padded with zeros, and keeps only the first of several values
        // separated by zeros.
        if (cp == 0) {
            break;
        }
        // A control character has no place in a song's name on screen.
        if (cp < 0x20 || cp == 0x7F) {
            cp = ' ';
        }
        std::string one;
        engine::appendUtf8(one, cp);
        // Measured by whole characters, so the limit never splits one: at 255 bytes a two-byte
        // character is left out. Trimming comes last, as the cut may leave a space at the end.
        if (out.size() + one.size() > MAX_TAG_BYTES) {
            break;
        }
        out += one;
    }
    return trimmed(out);
}

TagSpans mp3TagSpans(std::span<const std::uint8_t> file) {
    TagSpans spans;
    if (const std::optional<Id3v2Header> header = id3v2Header(file)) {
        // Capped because a tag may claim more than the file holds; otherwise the subtraction below
        // would wrap around to a huge number.
        spans.atStart = std::min(header->totalSize, file.size());
    }
    // The end tag must fit in what the start tag leaves, so the two spans never overlap: with 900
    // of 1000 bytes taken, the last 128 are not looked at.
    if (file.size() - spans.atStart >= 128) {
        const std::span<const std::uint8_t> last = file.subspan(file.size() - 128);
        if (last[0] == 'T' && last[1] == 'A' && last[2] == 'G') {
            spans.atEnd = 128;
        }
    }
    return spans;
}

SongTags readMp3Tags(std::span<const std::uint8_t> file) {
    SongTags tags;
    if (const std::optional<Id3v2Header> header = id3v2Header(file)) {
        readId3v2(file, *header, tags);
    }
    const TagSpans spans = mp3TagSpans(file);
    if (spans.atEnd != 0) {
        // ID3v1: 30 bytes of title, then 30 of artist, in ISO-8859-1.
        const std::span<const std::uint8_t> v1 = file.subspan(file.size() - 128);
        // Each field falls back by itself, so a title from ID3v2 can stand beside an artist from
        // ID3v1. The offsets count the three letters "TAG": title from 3, artist from 33.
        if (tags.title.empty()) {
            tags.title = tagText(v1.subspan(3, 30), 0);
        }
        if (tags.artist.empty()) {
            tags.artist = tagText(v1.subspan(33, 30), 0);
        }
    }
    return tags;
}

} // namespace tumblepaw
