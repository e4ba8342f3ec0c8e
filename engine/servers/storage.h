#pragma once
// Where the game's files are: the packaged data folder (read only) and the
// per-user data folder (the save file). The data folder comes from the build
// setting TUMBLEPAW_DATA_DIR or --data-dir; the user folder from the backend
// (SDL's pref path) or --user-dir, else $XDG_DATA_HOME/<application> or
// ~/.local/share/<application>, the application being the name the game
// gives (the engine names no game).
//
// Data paths are relative to the data folder; an absolute path or one that
// climbs out with ".." is refused (read as missing), since paths also come
// from data files.

#include "engine/servers/encrypted_file.h"
#include "engine/servers/late_tracks.h"
#include "engine/servers/sha256.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MappedFile;

class Storage {
public:
    Storage();

    void setDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The full path of a packaged file; empty for a refused path.
    std::filesystem::path dataPath(std::string_view rel) const;
    // Whether the packaged data has the file: on disk, or a late track
    // still on its way.
    bool dataFileExists(std::string_view rel) const;
    // The whole file, or nothing when it is missing, unreadable or refused.
    std::optional<std::string> readDataFile(std::string_view rel) const;

    // The backend's pref path or --user-dir; --user-dir wins, so the backend
    // sets with Override::IfUnset.
    enum class Override { Always, IfUnset };
    void setUserDir(std::filesystem::path dir, Override mode = Override::Always);
    // The folder name of the per-user folder when neither the backend nor
    // the command line gave one; set by the program before first use.
    void setApplicationName(std::string name) { applicationName_ = std::move(name); }
    const std::string& applicationName() const { return applicationName_; }
    // Created (owner only) on first use.
    std::filesystem::path userDir() const;
    std::filesystem::path userPath(std::string_view name) const { return userDir() / std::string(name); }

    // Tracks whose files come after the start (the browser fetches them in
    // the background); empty elsewhere.
    LateTracks& lateTracks() { return lateTracks_; }
    const LateTracks& lateTracks() const { return lateTracks_; }

    // Called with a file's path after it was written and synced. A platform
    // whose file system is not the disk (the browser's, copied to IndexedDB
    // on request) makes the write durable here; elsewhere it is unset.
    void setAfterUserWrite(std::function<void(const std::filesystem::path&)> hook) {
        afterUserWrite_ = std::move(hook);
    }
    void afterUserWrite(const std::filesystem::path& path) const {
        if (afterUserWrite_) {
            afterUserWrite_(path);
        }
    }

private:
    std::filesystem::path dataDir_;
    std::filesystem::path userDir_;
    std::function<void(const std::filesystem::path&)> afterUserWrite_;
    LateTracks lateTracks_;
    std::string applicationName_ = "engine-app";
    // Whether the fallback to a folder of the current one has been told of.
    mutable bool fallbackToldOf_ = false;
};

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// The bytes of a whole regular file, mapped where the platform maps files
// and read into memory elsewhere (see MappedFile); nullptr when the file
// cannot be opened or is no regular file. An empty file gives no bytes.
std::shared_ptr<const MappedFile> mapWholeFile(const std::filesystem::path& path);

} // namespace engine
