// The tags of MP3 files, read by the game itself in the browser: every
// version of ID3v2 and its text encodings, ID3v1 as the fallback, and
// damaged or hostile bytes read as far as they are whole and no further.

#include "classes/my_music/song_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumblepaw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_literals;

// Copies by length, so a zero inside the string does not end it: a text with an end mark in its
// middle keeps what follows.
Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Big-endian in four bytes of seven bits, the top bit of each left clear: 300 gives 0, 0, 2, 44.
// It holds 28 bits; higher bits of n are dropped.
Bytes syncsafe(size_t n) {
    return {static_cast<std::uint8_t>((n >> 21) & 0x7F), static_cast<std::uint8_t>((n >> 14) & 0x7F),
            static_cast<std::uint8_t>((n >> 7) & 0x7F), static_cast<std::uint8_t>(n & 0x7F)};
}

// Plain eight-bit bytes, highest first: 300 in 4 bytes gives 0, 0, 1, 44.
Bytes bigEndian(size_t n, int count) {
    Bytes out;
    for (int k = count - 1; k >= 0; --k) {
        out.push_back(static_cast<std::uint8_t>((n >> (8 * k)) & 0xFF));
    }
    return out;
}

// A text frame: encoding byte then the text's bytes.
Bytes frame(int version, const std::string& id, int encoding, const Bytes& text, std::uint8_t format = 0) {
    // The encoding byte belongs to the body, so it counts in the frame's size: "Fine" has size 5.
    Bytes body{static_cast<std::uint8_t>(encoding)};
    append(body, text);
    Bytes out = bytes(id);
    // The size field differs by version: three plain bytes in 2.2, four plain in 2.3, four
    // syncsafe in 2.4.
    append(out, version == 2   ? bigEndian(body.size(), 3)
                : version == 3 ? bigEndian(body.size(), 4)
                               : syncsafe(body.size()));
    // 2.2 frames have no flag bytes, so their header is 6 bytes (with a three-letter id) where the
    // later ones have 10.
    if (version != 2) {
        out.push_back(0);
        out.push_back(format);
    }
    append(out, body);
    return out;
}

// A 10-byte header, the frames, then zero padding. The size counts frames and padding but not the
// header: a 15-byte frame with the default padding gives size 31 and a tag of 41 bytes.
Bytes tag(int version, const Bytes& frames, std::uint8_t flags = 0, size_t padding = 16) {
    Bytes out = bytes("ID3");
    out.push_back(static_cast<std::uint8_t>(version));
    out.push_back(0);
    out.push_back(flags);
    append(out, syncsafe(frames.size() + padding));
    append(out, frames);
    out.resize(out.size() + padding, 0);
    return out;
}

// A little sound after the tag (bytes the reader must not take for tags).
Bytes withSound(Bytes file) {
    const Bytes sound{0xFF, 0xFB, 0x90, 0x64, 0x00, 0x00, 0x00, 0x00};
    append(file, sound);
    return file;
}

// The fixed 128-byte block, title before artist. Each field is filled with zeros, or cut, to 30
// bytes, so the artist starts at byte 33 whatever the title's length; the other fields stay zero.
Bytes id3v1(const std::string& title, const std::string& artist) {
    Bytes out = bytes("TAG");
    Bytes t = bytes(title), a = bytes(artist);
    t.resize(30, 0);
    a.resize(30, 0);
    append(out, t);
    append(out, a);
    out.resize(128, 0);
    return out;
}

Bytes utf16le(const std::u16string& text, bool bom) {
    Bytes out;
    if (bom) {
        out = {0xFF, 0xFE};
    }
    // Works on units, not code points, so a surrogate pair comes out as its two units in order.
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

TEST(SongTags, EachVersionAndEncodingGivesArtistAndTitle) {
    struct Case {
        const char* what;
        Bytes file;
        std::string artist, title;
    };
    Bytes v23 = frame(3, "TPE1", 0, bytes("Caf\xE9 Band"));
    append(v23, frame(3, "TIT2", 1, utf16le(u"Nuit \u00E9toil\u00E9e", true)));
    Bytes v24 = frame(4, "TIT2", 3, bytes("\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C"));
    // Encoding 2 is big-endian without a byte order mark: 0x04 0x14 is U+0414, expected back as
    // the UTF-8 bytes D0 94.
    append(v24, frame(4, "TPE1", 2, {0x04, 0x14, 0x04, 0x3E, 0x04, 0x3C}));
    // The s suffix keeps the zero and "junk" in the string; a plain literal would stop at the zero
    // and leave the end mark untested.
    Bytes v22 = frame(2, "TT2", 0, bytes("  Old Tune \0junk"s));
    append(v22, frame(2, "TP1", 0, bytes("Old Band")));
    // A pair of UTF-16 units for one code point beyond the first plane.
    const Bytes clef = utf16le(u"\U0001D11E Suite", true);
    const std::vector<Case> cases = {
        {"2.3, Latin-1 and UTF-16 with its mark", withSound(tag(3, v23)), "Caf\xC3\xA9 Band",
         "Nuit \xC3\xA9toil\xC3\xA9"
         "e"},
        {"2.4, UTF-8 and UTF-16 big-endian", withSound(tag(4, v24)), "\xD0\x94\xD0\xBE\xD0\xBC",
         "\xE5\xA4\x9C\xE3\x81\xAE\xE6\xAD\x8C"},
        {"2.2, three-letter frames, text up to its end mark, spaces trimmed", withSound(tag(2, v22)),
         "Old Band", "Old Tune"},
        {"a code point beyond the first plane", withSound(tag(3, frame(3, "TIT2", 1, clef))), "",
         "\xF0\x9D\x84\x9E Suite"},
        {"ID3v1 at the end when there is no ID3v2",
         [] {
             Bytes f = withSound({});
             append(f, id3v1("Tail Title", "Tail Band"));
             return f;
         }(),
         "Tail Band", "Tail Title"},
        {"ID3v2 first, ID3v1 for what it lacks",
         [&] {
             // Both tags carry a title but ID3v1 alone an artist, so the result shows that the
             // fallback works field by field and does not replace "Front".
             Bytes f = withSound(tag(3, frame(3, "TIT2", 0, bytes("Front"))));
             append(f, id3v1("Back", "Band at the back"));
             return f;
         }(),
         "Band at the back", "Front"},
        {"no tags at all", withSound({}), "", ""},
    };
    for (const Case& c : cases) {
        const SongTags tags = readMp3Tags(c.file);
        EXPECT_EQ(tags.artist, c.artist) << c.what;
        EXPECT_EQ(tags.title, c.title) << c.what;
    }
}

TEST(SongTags, UnsynchronisedAndExtendedHeadersAreUndone) {
    // 2.3 with the whole tag unsynchronised: a zero follows every 0xFF.
    Bytes text = utf16le(u"\u00FF\u00FFme", true);
    Bytes raw = frame(3, "TIT2", 1, text);
    Bytes unsynced;
    // The frame header is written before the zeros go in, so it still says 11 bytes while the
    // stuffed body takes 14. The zeros have to be removed before the frame's size is used. A zero
    // already following 0xFF gets a second one, and one of the two must survive.
    for (std::uint8_t b : raw) {
        unsynced.push_back(b);
        if (b == 0xFF) {
            unsynced.push_back(0);
        }
    }
    EXPECT_EQ(readMp3Tags(withSound(tag(3, unsynced, 0x80))).title, "\xC3\xBF\xC3\xBFme");

    // 2.3 with an extended header of 6 bytes after its size.
    Bytes extended = {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
    // The frame starts 10 bytes into the tag's body: 4 for the size field and the 6 it counts.
    // Counting the field among the 6 would land on zeros.
    append(extended, frame(3, "TPE1", 0, bytes("Ext Band")));
    EXPECT_EQ(readMp3Tags(withSound(tag(3, extended, 0x40))).artist, "Ext Band");
}

TEST(SongTags, DamagedTagsGiveWhatIsWholeAndNeverReadPastTheBytes) {
    const Bytes good = frame(3, "TIT2", 0, bytes("Fine"));
    struct Case {
        const char* what;
        Bytes file;
        std::string title;
    };
    Bytes tooLongFrame = good;
    append(tooLongFrame, frame(3, "TPE1", 0, bytes("Cut")));
    // The artist frame claims far more bytes than the tag holds.
    tooLongFrame[good.size() + 4] = 0x7F;
    Bytes cutFile = tag(3, good);
    // Keeps the tag header and 13 of the frame's 15 bytes, so "Fi" is there, but a partly present
    // frame must give no title.
    cutFile.resize(10 + good.size() - 2);
    Bytes badSize = tag(3, good);
    badSize[6] = 0x80; // not a syncsafe size: not a tag
    // A 2.3 frame serves in a 2.4 tag here because its size, 5, is written the same way in both.
    Bytes hugeTag = tag(4, good);
    hugeTag[6] = 0x7F; // says 256 MB; the file ends long before
    // The extended header claims 0x7F000000 bytes in a body of 4, with no padding behind it.
    Bytes badExtended = tag(3, Bytes{0x7F, 0, 0, 0}, 0x40, 0);
    Bytes compressed = frame(3, "TIT2", 0, bytes("Squeezed"), 0x80);
    const std::vector<Case> cases = {
        {"a frame longer than the tag ends the reading", tag(3, tooLongFrame), "Fine"},
        {"a file cut inside its first frame", cutFile, ""},
        {"a size that is not syncsafe", badSize, ""},
        {"a tag longer than the file", hugeTag, "Fine"},
        {"an extended header longer than the tag", badExtended, ""},
        {"a compressed frame is skipped", tag(3, compressed), ""},
        {"only the header", Bytes{'I', 'D', '3', 3, 0, 0}, ""},
        {"nothing", Bytes{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readMp3Tags(c.file).title, c.title) << c.what;
    }
}

TEST(SongTags, TextIsCleanBoundedUtf8) {
    struct Case {
        const char* what;
        Bytes bytes;
        int encoding;
        std::string want;
    };
    // In the first case 0xC3 lacks its second byte, so it alone is replaced and the "b" after it
    // is kept; the unfinished 0xE2 0x82 gives one replacement for each byte.
    const std::vector<Case> cases = {
        {"broken UTF-8 becomes replacement characters",
         {'a', 0xC3, 'b', 0xE2, 0x82},
         3,
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong sequence is not a slash", {0xC0, 0xAF}, 3, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a lone surrogate in UTF-16", {0xD8, 0x00, 0x00, 'x'}, 2, "\xEF\xBF\xBDx"},
        {"control characters become spaces", {'a', 0x1B, '[', '2', 'J', '\n', 'b'}, 0, "a [2J b"},
        {"an unknown encoding gives nothing", {'a'}, 7, ""},
        {"a UTF-16 text of an odd length drops its last byte", {0xFF, 0xFE, 'h', 0, 'i'}, 1, "h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tagText(c.bytes, c.encoding), c.want) << c.what;
    }
    // Each Latin-1 0xE9 takes two bytes in UTF-8, 20000 in all without a limit, so an odd length
    // would mean half a character at the end.
    const std::string longest = tagText(Bytes(10000, 0xE9), 0);
    EXPECT_LE(longest.size(), MAX_TAG_BYTES);
    EXPECT_EQ(longest.size() % 2, 0u) << "cut inside a character";
}

TEST(SongTags, TheSpansAroundTheSoundAreTheTags) {
    Bytes file = tag(4, frame(4, "TIT2", 3, bytes("x")));
    // Header, frame and padding together: 10 + 12 + 16 = 38 bytes, so the span must include the
    // padding too.
    const size_t front = file.size();
    file = withSound(file);
    append(file, id3v1("t", "a"));
    const TagSpans spans = mp3TagSpans(file);
    EXPECT_EQ(spans.atStart, front);
    EXPECT_EQ(spans.atEnd, 128u);
    // A tag that claims to be longer than the file covers the file, no more.
    Bytes huge = tag(3, {});
    huge[6] = 0x7F;
    EXPECT_EQ(mp3TagSpans(huge).atStart, huge.size());
    // The 26-byte file has no room for a 128-byte ID3v1 block, so nothing is counted at the end.
    EXPECT_EQ(mp3TagSpans(huge).atEnd, 0u);
}

} // namespace
} // namespace tumblepaw
