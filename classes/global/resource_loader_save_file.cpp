// The director's save file: "tumblepaw_data.save" in the per-user data
// folder, encrypted with a key derived from the build's pass phrase.

#include "classes/global/resource_loader.h"

#include "engine/core/log.h"
#include "engine/servers/servers.h"
#include "engine/servers/sha256.h"

#include <system_error>

#ifndef TUMBLEPAW_SAVE_PASSPHRASE
#error "TUMBLEPAW_SAVE_PASSPHRASE must be given by the build"
#endif

namespace tumblepaw {

ResourceLoader::ResourceLoader() : ResourceLoader(TUMBLEPAW_SAVE_PASSPHRASE) {}

std::string ResourceLoader::readSavefile() {
    std::error_code error;
    if (!std::filesystem::exists(SAVEFILE_PATH, error)) {
        engine::logLine(engine::formatLine("%s: loading attempt - no savefile found", {name()}));
        return {};
    }
    engine::logLine(engine::formatLine("%s: loading attempt - savefile found", {name()}));
    // A wrong key or a damaged file reads as empty text: no save.
    return engine::EncryptedFile::read(SAVEFILE_PATH, CYPHER);
}

void ResourceLoader::writeSavefile(std::string_view data) {
    // Written whole or not at all; a failed write keeps the previous file and
    // the game carries on with the values in the store. Every change saves,
    // so a failing disk would fail every few seconds: only the change between
    // working and failing is printed.
    std::error_code error;
    const bool written = engine::EncryptedFile::write(SAVEFILE_PATH, data, CYPHER, &error);
    if (!written && saveState_ == SaveState::WORKING) {
        saveState_ = SaveState::FAILING;
        engine::logLine(engine::formatLine("%s: saving attempt - savefile %s cannot be written (%s), "
                                           "progress is kept only until the game closes",
                                           {name(), SAVEFILE_PATH.string(), error.message()}));
    } else if (written && saveState_ == SaveState::FAILING) {
        saveState_ = SaveState::WORKING;
        engine::logLine(engine::formatLine("%s: saving attempt - savefile written again", {name()}));
    }
}

void ResourceLoader::keepUnreadableSavefileAside() {
    // The start-up's save replaces the file at once; a file that another
    // build's pass phrase or a damaged disk made unreadable is kept aside
    // first, replacing an older one.
    std::error_code error;
    const std::filesystem::path backup = SAVEFILE_PATH.parent_path() / SAVEFILE_BACKUP_NAME;
    std::filesystem::rename(SAVEFILE_PATH, backup, error);
    if (error) {
        engine::logError("ResourceLoader: could not keep the unreadable save file aside: " + error.message());
        return;
    }
    // The kept copy holds the player's data as much as the save does, so it
    // is the owner's alone like the save, whatever mode the damaged file had.
    std::filesystem::permissions(backup,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    if (error) {
        engine::logError("ResourceLoader: could not make the kept save file private: " + error.message());
    }
}

std::optional<std::string> ResourceLoader::dumpSavefile(const std::filesystem::path& userDir) {
    const std::filesystem::path path = userDir / SAVEFILE_NAME;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    std::string text = engine::EncryptedFile::read(path, engine::sha256(TUMBLEPAW_SAVE_PASSPHRASE));
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace tumblepaw
