/*
 * Moves a save out of the folder `within` names into the user folder itself, by renaming, and only
 * when the user folder has none. Once the save has moved, later calls return at the first check.
 */
#include "program/earlier_save_folder.h"

#include "classes/global/resource_loader.h"
#include "engine/core/log.h"

#include <system_error>

namespace tumblepaw {

std::filesystem::path EarlierSaveFolder::within(const std::filesystem::path& userDir) {
    return userDir / "tumblepaw";
}

void EarlierSaveFolder::moveSaveUp(const std::filesystem::path& userDir) {
    const std::filesystem::path earlier = within(userDir);
    std::error_code error;
    if (std::filesystem::exists(userDir / ResourceLoader::SAVEFILE_NAME, error) ||
        !std::filesystem::is_regular_file(earlier / ResourceLoader::SAVEFILE_NAME, error)) {
        return;
    }
    // The save goes first: if it cannot be moved, the loop stops and the backup stays beside it. A
    // missing backup is skipped and is no error.
    for (const char* name : {ResourceLoader::SAVEFILE_NAME, ResourceLoader::SAVEFILE_BACKUP_NAME}) {
        if (!std::filesystem::exists(earlier / name, error)) {
            continue;
        }
        std::filesystem::rename(earlier / name, userDir / name, error);
        if (error) {
            engine::logError("tumblepaw: cannot move the save file " + (earlier / name).string() + " to " +
                             userDir.string() + " (" + error.message() + ")");
            return;
        }
    }
    engine::logError("tumblepaw: moved the save file from " + earlier.string() + " to " + userDir.string());
}

} // namespace tumblepaw
