#pragma once
// SongFault: why one of the player's songs cannot be played, in the
// player's language. The decoder and the charter say why in one English
// sentence (kept so in the chart cache and in the log); this finds the
// translation code of each sentence they give, with the file's name and any
// message of the library that was read from it. A sentence it does not know
// is shown under a general line, as it was written.

#include <filesystem>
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

    // A decoding library's own words about a file follow the fault's
    // sentence after this, in the log and the cache alike; for the player
    // they go below the translated text.
    static constexpr std::string_view LIBRARY_SAID = " The decoder said: ";
    // `sentence` with the library's `words` about `file` after it: one line,
    // at most 200 bytes of them, the file's folders never in them.
    static std::string withLibraryWords(std::string sentence, std::string_view words,
                                        const std::filesystem::path& file);

    static SongFault fromSentence(std::string_view sentence, std::string_view fileName);
    // The text for the player in the current language.
    std::string text() const;
};

} // namespace tumblepaw
