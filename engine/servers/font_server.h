#pragma once
// FontServer: the cache of font files and faces. Each (path, face) is made
// once and shared; each file's bytes are held once, also when the same bytes
// are packaged under two names (the Chinese and Japanese fonts are two faces
// of one collection, copied under each language's file name).

#include "engine/servers/font_data.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FontServer {
public:
    // `path` is under the packaged data folder, or absolute for a system font.
    std::shared_ptr<const FontData> load(std::string_view path, int faceIndex = 0);
    std::size_t cachedCount() const { return cache_.size(); }
    // How many distinct font files are held in memory.
    std::size_t fileCount() const { return files_.size(); }

private:
    // A file held, and what identifies it on disk.
    struct HeldFile {
        std::filesystem::path path;
        std::uintmax_t device = 0;
        std::uintmax_t inode = 0;
        std::uintmax_t size = 0;
        std::shared_ptr<const FontFile> file;
    };
    // The held file with these bytes (the same file, a link to it or an
    // identical copy), else the newly opened file; nullptr when unreadable.
    std::shared_ptr<const FontFile> fileAt(const std::filesystem::path& path);

    std::map<std::pair<std::string, int>, std::shared_ptr<const FontData>> cache_;
    std::vector<HeldFile> files_;
};

} // namespace engine
