#include "classes/my_music/music_folder.h"

#include <algorithm>
#include <cctype>

namespace tumblepaw {

bool MusicFolder::isSongFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string name = file.filename().string();
    return !name.empty() && name.front() != '.' && (extension == ".mp3" || extension == ".wav");
}

std::vector<std::filesystem::path> MusicFolder::list(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> songs;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return songs;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        std::error_code kind;
        if (entry.is_regular_file(kind) && isSongFile(entry.path())) {
            songs.push_back(entry.path());
        }
    }
    std::sort(songs.begin(), songs.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return songs;
}

MusicFolder::Import MusicFolder::import(const std::filesystem::path& file,
                                        const std::filesystem::path& folder) {
    Import result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        result.fault = file.filename().string() + " is not a file";
        return result;
    }
    if (!isSongFile(file)) {
        result.fault = file.filename().string() + " is not an MP3 or WAV file";
        return result;
    }
    std::filesystem::create_directories(folder, error);
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    std::filesystem::path target = folder / file.filename();
    for (int n = 2; std::filesystem::exists(target, error); ++n) {
        // The very file, dropped again from inside the folder: nothing to copy.
        if (std::filesystem::equivalent(file, target, error)) {
            result.copied = target;
            return result;
        }
        target = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    }
    // skip_existing never overwrites, should the name be taken meanwhile.
    if (!std::filesystem::copy_file(file, target, std::filesystem::copy_options::skip_existing, error) ||
        error) {
        result.fault = "could not copy " + file.filename().string() + " into " + folder.string() +
                       (error ? ": " + error.message() : std::string());
        return result;
    }
    result.copied = target;
    return result;
}

} // namespace tumblepaw
