#include "program/data_folder.h"

#include <system_error>

namespace tumblepaw {

std::filesystem::path dataFolderBeside(const std::filesystem::path& executable,
                                       const std::filesystem::path& buildDataFolder) {
    if (!executable.empty()) {
        std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "tumblepaw";
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) {
            return installed;
        }
    }
    return buildDataFolder;
}

std::filesystem::path defaultDataFolder() {
    std::error_code ec;
    // The program's own file, links resolved: a link to it elsewhere (say in
    // ~/bin) still finds the data beside the real program.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return dataFolderBeside(ec ? std::filesystem::path() : self, TUMBLEPAW_DATA_DIR);
}

} // namespace tumblepaw
