#pragma once
// MusicFolder: the player's own songs, audio files in the folder "music"
// of the user folder, beside the save file. Listing takes the files the
// game can play, by name in a fixed order; importing copies a file in
// (never moves it), under a free name when the name is taken.

#include <filesystem>
#include <string>
#include <vector>

namespace tumblepaw {

class MusicFolder {
public:
    static constexpr const char* NAME = "music";

    // A file of a format the game's audio plays and its decoder reads on
    // this platform, by its extension in any case; never a hidden file.
    static bool isSongFile(const std::filesystem::path& file);
    // Those formats for the player ("MP3, Ogg, ...").
    static std::string formatNames();

    // The song files of `folder`, ordered by file name (byte order, which
    // every platform gives alike). Hidden files and folders are skipped; a
    // missing folder lists nothing.
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);

    enum class Refusal { NONE, NOT_A_FILE, NOT_A_SONG, NOT_COPIED };
    struct Import {
        // The copy in the folder, when it was made.
        std::filesystem::path copied;
        // Why it was not.
        Refusal refusal = Refusal::NONE;
        // The name of the file dropped.
        std::string file;
        // The system's message when the copy failed.
        std::string detail;
        // What happened, in English, for the log.
        std::string logLine() const;
    };
    // Copies `file` into `folder` (made when missing). A file of that name
    // already there keeps its place: the copy is named "name (2).mp3",
    // "name (3).mp3", ... A file the game cannot play is refused.
    static Import import(const std::filesystem::path& file, const std::filesystem::path& folder);
};

} // namespace tumblepaw
