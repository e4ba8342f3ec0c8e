#pragma once
// SongFault: why one of the player's songs cannot be played, in the
// player's language. The decoder and the charter say why in one English
// sentence (kept so in the chart cache and in the log); this finds the
// translation code of each sentence they give, with the file's name and any
// message of the library that was read from it. A sentence it does not know
// is shown under a general line, as it was written.

#include <string>
#include <string_view>

namespace tumblepaw {

struct SongFault {
    // Its text has "{file}" where the file's name goes.
    std::string code;
    std::string file;
    // Shown on a line of its own below the text, untranslated: a library's
    // or the system's message, or a sentence of unknown meaning.
    std::string detail;

    // The code for faults this table does not know.
    static constexpr const char* UNKNOWN = "MF_UNKNOWN";

    static SongFault fromSentence(std::string_view sentence, std::string_view fileName);
    // The text for the player in the current language.
    std::string text() const;
};

} // namespace tumblepaw
