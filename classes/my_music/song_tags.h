#pragma once
// The artist and title a song file names itself by, read from its bytes:
// an MP3's ID3v2 tag (versions 2.2 to 2.4) at its start or, failing that,
// its ID3v1 tag at its end. For the browser, whose song decoder has no tag
// reader of its own. The bytes are the player's and may be anything: every
// length is checked against what is there, and a damaged tag gives what
// could be read before the damage, or nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tumblepaw {

struct SongTags {
    // UTF-8, without surrounding spaces; empty when the file names none.
    std::string artist;
    std::string title;
};

// The tags of an MP3 file's bytes.
SongTags readMp3Tags(std::span<const std::uint8_t> file);

// The bytes of the tags at the start (ID3v2) and end (ID3v1) of an MP3
// file, which are not sound: what a decoder should skip.
struct TagSpans {
    size_t atStart = 0;
    size_t atEnd = 0;
};
TagSpans mp3TagSpans(std::span<const std::uint8_t> file);

// Text of a tag in the encoding it names (0 ISO-8859-1, 1 UTF-16 with a
// byte order mark, 2 UTF-16 big-endian, 3 UTF-8) as UTF-8: up to its first
// end mark, broken sequences replaced by U+FFFD, at most MAX_TAG_BYTES.
inline constexpr size_t MAX_TAG_BYTES = 256;
std::string tagText(std::span<const std::uint8_t> bytes, int encoding);

} // namespace tumblepaw
