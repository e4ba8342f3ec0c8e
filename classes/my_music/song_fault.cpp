/*
 * Builds the fault sentences kept in the log and cache, and turns them back into text for the
 * player. withLibraryWords appends a library's cleaned message to a sentence after LIBRARY_SAID;
 * fromSentence splits at that same mark, looks the first part up in PATTERNS for its translation
 * code and keeps the message as detail; text puts the translated line and the detail together. A
 * sentence has to match its pattern word for word, so changing the wording in one place alone
 * makes the fault UNKNOWN.
 */
#include "classes/my_music/song_fault.h"

#include "engine/servers/servers.h"

#include <array>

namespace tumblepaw {

namespace {

struct Pattern {
    // The sentence, "{file}" standing for the file's name and "{detail}"
    // for a message taken along (at most one of the two, at the end).
    std::string_view sentence;
    std::string_view code;
};

// Every sentence the decoder, the charter, the charting job and the song
// library give, with its translation code.
constexpr std::array PATTERNS = {
    Pattern{"The song {file} could not be decoded: no MP3 decoder.", "MF_NO_DECODER"},
    Pattern{"The song {file} is not an MP3 file the game can read.", "MF_NOT_MP3"},
    Pattern{"The song {file} is longer than 20 minutes.", "MF_TOO_LONG"},
    Pattern{"The song {file} changes its sound format midway and cannot be read.", "MF_FORMAT_CHANGES"},
    Pattern{"The song {file} is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).",
            "MF_NOT_AUDIO"},
    Pattern{"The song {file} has no sound the game can play.", "MF_NO_SOUND"},
    Pattern{"The game's player cannot play the song {file}.", "MF_NOT_AUDIO"},
    Pattern{"The song {file} is not a file that can be read.", "MF_UNREADABLE"},
    Pattern{"The song {file} is shorter than a second, or damaged.", "MF_TOO_SHORT"},
    Pattern{"The song holds no sound to chart.", "MF_NO_SOUND"},
    Pattern{"No steady beat could be heard in the song.", "MF_NO_BEAT"},
    Pattern{"The song has too few clear sounds to chart.", "MF_TOO_FEW_SOUNDS"},
    Pattern{"Charting was cancelled.", "MF_STOPPED"},
    Pattern{"charting was stopped", "MF_STOPPED"},
    Pattern{"this build of the game cannot chart songs", "MF_NO_CHARTER"},
    Pattern{"the file cannot be read", "MF_UNREADABLE"},
    Pattern{"charting gave no beatmaps", "MF_CHARTER_FAILED"},
    Pattern{"charting failed: {detail}", "MF_CHARTER_FAILED"},
};

// The search goes on after the inserted text, so a replacement that itself contains `what` is not
// replaced again and the loop ends. `what` must not be empty, since an empty string is found at
// every position.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// How much of a library's words the player is shown.
constexpr size_t SHOWN_LIBRARY_BYTES = 48;

// The detail line(s): the sentence's own, then the library's words.
std::string joined(std::string first, std::string_view second) {
    if (second.empty()) {
        return first;
    }
    return first.empty() ? std::string(second) : first + "\n" + std::string(second);
}

} // namespace

std::string SongFault::withLibraryWords(std::string sentence, std::string_view words,
                                        const std::filesystem::path& file) {
    std::string said(words);
    // A library may name the file as it was opened, folders and all.
    const std::string name = file.filename().string();
    // Covers the path as given and its tidied form, such as "songs/./a.mp3" and "songs/a.mp3". A
    // path that is already the bare name needs no change.
    for (const std::string& full : {file.string(), file.lexically_normal().string()}) {
        if (!full.empty() && full != name) {
            replaceAll(said, full, name);
        }
    }
    // Comes after the full paths: taking "songs" out of "songs/a.mp3" first would leave "/a.mp3"
    // rather than the name. The emptiness check keeps replaceAll's rule for a file given without a
    // folder.
    if (const std::string folder = file.parent_path().string(); !folder.empty()) {
        replaceAll(said, folder, "");
    }
    // One line, nothing that moves a terminal's cursor.
    for (char& c : said) {
        // The cast matters: where char is signed, the bytes of accented letters are negative and
        // would be blanked as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
    constexpr size_t MOST = 200;
    if (said.size() > MOST) {
        size_t cut = MOST;
        // Not inside a character of several bytes.
        while (cut > 0 && (static_cast<unsigned char>(said[cut]) & 0xc0) == 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character. If byte 200 is the second of
            // a pair, the cut moves back to 199 and the whole character is left out.
            --cut;
        }
        said.resize(cut);
        said += "...";
    }
    const size_t first = said.find_first_not_of(' ');
    // Nothing but blanks to report: the sentence goes back without the LIBRARY_SAID mark.
    if (first == std::string::npos) {
        return sentence;
    }
    said = said.substr(first, said.find_last_not_of(' ') + 1 - first);
    return sentence + std::string(LIBRARY_SAID) + said;
}

SongFault SongFault::fromSentence(std::string_view whole, std::string_view fileName) {
    SongFault fault;
    fault.file = std::string(fileName);
    std::string_view sentence = whole;
    std::string_view said;
    if (const size_t at = whole.find(LIBRARY_SAID); at != std::string_view::npos) {
        sentence = whole.substr(0, at);
        said = whole.substr(at + LIBRARY_SAID.size());
    }
    // The player sees the start of it, on two lines at most; the log has it all.
    std::string saidShown(said);
    if (saidShown.size() > SHOWN_LIBRARY_BYTES) {
        size_t cut = SHOWN_LIBRARY_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(saidShown[cut]) & 0xc0) == 0x80) {
            --cut;
        }
        saidShown.resize(cut);
        saidShown += "…";
    }
    // From here `said` is a view into saidShown, which must stay unchanged until the function
    // returns.
    said = saidShown;
    // The patterns are tried in order and the first match wins.
    for (const Pattern& pattern : PATTERNS) {
        const size_t open = pattern.sentence.find('{');
        if (open == std::string_view::npos) {
            if (sentence == pattern.sentence) {
                fault.code = pattern.code;
                fault.detail = std::string(said);
                return fault;
            }
            continue;
        }
        const size_t close = pattern.sentence.find('}', open);
        const std::string_view head = pattern.sentence.substr(0, open);
        const std::string_view tail = pattern.sentence.substr(close + 1);
        // The size test stops head and tail from overlapping in a short sentence, and keeps the
        // subtraction for `middle` from wrapping below zero.
        if (sentence.size() < head.size() + tail.size() || !startsWith(sentence, head) ||
            !endsWith(sentence, tail)) {
            continue;
        }
        const std::string_view middle =
            sentence.substr(head.size(), sentence.size() - head.size() - tail.size());
        fault.code = pattern.code;
        // "charting failed: disk full" gives the detail "disk full". For a "{file}" pattern the
        // middle is dropped, as the name comes from the caller's fileName.
        if (pattern.sentence.substr(open, close + 1 - open) == "{detail}") {
            fault.detail = std::string(middle);
        }
        fault.detail = joined(std::move(fault.detail), said);
        return fault;
    }
    fault.code = UNKNOWN;
    fault.detail = joined(std::string(sentence), said);
    return fault;
}

std::string SongFault::text() const {
    std::string text = engine::servers().translation.tr(code);
    replaceAll(text, "{file}", file);
    // Added after the replacement, so a "{file}" inside a message is shown as it is.
    if (!detail.empty()) {
        text += "\n" + detail;
    }
    return text;
}

} // namespace tumblepaw
