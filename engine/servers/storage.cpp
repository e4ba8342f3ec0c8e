#include "engine/servers/storage.h"

#include "engine/core/log.h"

#include <cstdlib>
#include <fstream>

#ifndef TUMBLEPAW_DEFAULT_DATA_DIR
#define TUMBLEPAW_DEFAULT_DATA_DIR "data"
#endif

namespace engine {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt; // a folder opens as a stream but has no bytes
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in one go into a buffer of the file's size (the tracks are
    // megabytes and the splash reads all of them inside one frame), then on
    // to the real end in case the size was wrong.
    std::uintmax_t expected = std::filesystem::file_size(path, ec);
    std::string bytes(ec ? 0 : std::size_t(expected), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, std::size_t(in.gcount()));
    }
    if (in.bad())
        return std::nullopt;
    return bytes;
}

Storage::Storage() : dataDir_(TUMBLEPAW_DEFAULT_DATA_DIR) {}

std::filesystem::path Storage::dataPath(std::string_view rel) const {
    std::filesystem::path p{std::string(rel)};
    if (rel.empty() || p.is_absolute() || p.has_root_name())
        return {};
    for (const auto& part : p)
        if (part == "..")
            return {};
    return dataDir_ / p;
}

bool Storage::dataFileExists(std::string_view rel) const {
    std::filesystem::path p = dataPath(rel);
    std::error_code ec;
    if (p.empty()) {
        return false;
    }
    // A late track is part of the data even before its bytes arrive.
    return std::filesystem::is_regular_file(p, ec) || lateTracks_.find(rel) != nullptr;
}

std::optional<std::string> Storage::readDataFile(std::string_view rel) const {
    std::filesystem::path p = dataPath(rel);
    if (p.empty())
        return std::nullopt;
    return readWholeFile(p);
}

void Storage::setUserDir(std::filesystem::path dir, Override mode) {
    if (mode == Override::IfUnset && !userDir_.empty())
        return;
    userDir_ = std::move(dir);
}

std::filesystem::path Storage::userDir() const {
    std::filesystem::path dir = userDir_;
    if (dir.empty()) {
        // The folder SDL's pref path gives the windowed game (the
        // application's name under the data home), so that a run without a
        // window, --dump-save among them, reads and writes the player's own
        // save.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg == '/')
            dir = std::filesystem::path(xdg) / applicationName_;
        else if (home && *home)
            dir = std::filesystem::path(home) / ".local" / "share" / applicationName_;
        else {
            dir = applicationName_ + "-user";
            // The player would never find the save in whatever folder the
            // game happened to be started from, so say where it is, once.
            if (!fallbackToldOf_) {
                fallbackToldOf_ = true;
                std::error_code ec;
                std::filesystem::path shown = std::filesystem::absolute(dir, ec);
                logError("storage: neither HOME nor XDG_DATA_HOME is set, so the save file goes into " +
                         (ec ? dir : shown).string() + " in the current folder");
            }
        }
    }
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    return dir;
}

} // namespace engine
