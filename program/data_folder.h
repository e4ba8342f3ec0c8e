#pragma once
// Where the game's packaged data is when the command line names no folder:
// beside an installed program (<prefix>/bin/tumblepaw reads
// <prefix>/share/tumblepaw, wherever the prefix is), else the data folder of
// the build the program was made in. An installed game thus runs without
// --data-dir, and a build tree keeps running from its own data.

#include <filesystem>
#include <string>

namespace tumblepaw {

// The folder for a program at `executable`: <its folder>/../share/tumblepaw
// when that is a folder, else `buildDataFolder`.
std::filesystem::path dataFolderBeside(const std::filesystem::path& executable,
                                       const std::filesystem::path& buildDataFolder);

// The same for this running program (found through /proc/self/exe).
std::filesystem::path defaultDataFolder();

} // namespace tumblepaw
