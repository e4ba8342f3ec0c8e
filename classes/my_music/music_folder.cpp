/*
 * Decides which files count as songs, lists them and copies new ones in. One table of formats
 * drives the extension test, the names shown to the player and, through the test, both listing and
 * importing, so a format is added or dropped there alone. An import reports its result as a value:
 * either the path of the song in the folder, or a refusal with what is needed to word it.
 */
#include "classes/my_music/music_folder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tumblepaw {

namespace {

// Extensions are written in lower case with their dot, because isSongFile lowers only the file's
// side before comparing.
struct SongFormat {
    std::string_view extension;
    // As the player knows the format.
    std::string_view name;
};

// What the game's audio plays and the song decoder reads, per platform.
#ifdef __EMSCRIPTEN__
constexpr std::array SONG_FORMATS = {SongFormat{".mp3", "MP3"}, SongFormat{".wav", "WAV"}};
#else
// Extensions may share a name, as .ogg and .oga do; formatNames then says it once.
constexpr std::array SONG_FORMATS = {SongFormat{".mp3", "MP3"},   SongFormat{".ogg", "Ogg"},
                                     SongFormat{".oga", "Ogg"},   SongFormat{".opus", "Opus"},
                                     SongFormat{".flac", "FLAC"}, SongFormat{".wav", "WAV"}};
#endif

} // namespace

bool MusicFolder::isSongFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes outside ASCII can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string name = file.filename().string();
    return !name.empty() && name.front() != '.' &&
           std::any_of(SONG_FORMATS.begin(), SONG_FORMATS.end(),
                       [&extension](const SongFormat& format) { return format.extension == extension; });
}

std::string MusicFolder::formatNames() {
    std::string names;
    for (const SongFormat& format : SONG_FORMATS) {
        // This is a substring search, so a format name must not be contained in one listed before
        // it. The table above gives "MP3, Ogg, Opus, FLAC, WAV".
        if (names.find(format.name) != std::string::npos) {
            continue;
        }
        names += (names.empty() ? "" : ", ") + std::string(format.name);
    }
    return names;
}

std::vector<std::filesystem::path> MusicFolder::list(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> songs;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return songs;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        // Takes the error of a single entry, so one whose type cannot be read is skipped instead
        // of throwing.
        std::error_code kind;
        if (entry.is_regular_file(kind) && isSongFile(entry.path())) {
            songs.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting makes the listing repeatable.
    std::sort(songs.begin(), songs.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return songs;
}

MusicFolder::Import MusicFolder::import(const std::filesystem::path& file,
                                        const std::filesystem::path& folder) {
    Import result;
    std::error_code error;
    result.file = file.filename().string();
    if (!std::filesystem::is_regular_file(file, error)) {
        result.refusal = Refusal::NOT_A_FILE;
        return result;
    }
    if (!isSongFile(file)) {
        result.refusal = Refusal::NOT_A_SONG;
        return result;
    }
    // A failure here is not tested on its own: without the folder the copy below fails and gives
    // the message.
    std::filesystem::create_directories(folder, error);
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    std::filesystem::path target = folder / file.filename();
    // Tries names until one is free: with "a.mp3" and "a (2).mp3" both present, n reaches 3 and
    // the target becomes "a (3).mp3".
    for (int n = 2; std::filesystem::exists(target, error); ++n) {
        // The very file, dropped again from inside the folder: nothing to copy.
        if (std::filesystem::equivalent(file, target, error)) {
            // Counts as a success with refusal left at NONE, so the caller treats the song as
            // added.
            result.copied = target;
            return result;
        }
        target = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    }
    // skip_existing never overwrites, should the name be taken meanwhile.
    if (!std::filesystem::copy_file(file, target, std::filesystem::copy_options::skip_existing, error) ||
        error) {
        result.refusal = Refusal::NOT_COPIED;
        // A skipped copy returns false without setting an error, so that case needs its own words.
        result.detail = error ? error.message() : std::string("the name is taken");
        return result;
    }
    // Set only on success: MyMusic::importFile takes an empty path to mean that nothing was added.
    result.copied = target;
    return result;
}

std::string MusicFolder::Import::logLine() const {
    switch (refusal) {
    case Refusal::NONE:
        // Uses the name in the folder, which may differ from the dropped one, such as "a (2).mp3"
        // for "a.mp3".
        return "added " + copied.filename().string();
    case Refusal::NOT_A_FILE:
        return file + " is not a file";
    case Refusal::NOT_A_SONG:
        return file + " is not a song file of a format the game plays (" + formatNames() + ")";
    case Refusal::NOT_COPIED:
        return "could not copy " + file + ": " + detail;
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return {};
}

} // namespace tumblepaw
