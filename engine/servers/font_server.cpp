#include "engine/servers/font_server.h"

#include "engine/core/log.h"
#include "engine/servers/servers.h"

#include <sys/stat.h>

namespace engine {

std::shared_ptr<const FontFile> FontServer::fileAt(const std::filesystem::path& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    HeldFile held{path, std::uintmax_t(st.st_dev), std::uintmax_t(st.st_ino), std::uintmax_t(st.st_size), {}};
    for (const HeldFile& h : files_) {
        if (h.device == held.device && h.inode == held.inode) {
            return h.file;
        }
    }
    // An identical copy under another name: compared byte for byte, since
    // a font that merely has the same size is another font.
    for (const HeldFile& h : files_) {
        if (h.size == held.size && FontFile::sameContents(h.path, path)) {
            return h.file;
        }
    }
    held.file = FontFile::open(path);
    if (!held.file) {
        return nullptr;
    }
    files_.push_back(held);
    return held.file;
}

std::shared_ptr<const FontData> FontServer::load(std::string_view path, int faceIndex) {
    auto key = std::make_pair(std::string(path), faceIndex);
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    std::filesystem::path p{std::string(path)};
    std::shared_ptr<const FontFile> file = fileAt(p.is_absolute() ? p : servers().storage.dataPath(path));
    if (!file) {
        logError("fonts: cannot read font file " + std::string(path));
    } else if (!FontMetrics::read(file->bytes(), faceIndex).isValid()) {
        // Said here, when the file is loaded, rather than when some text is
        // first drawn with it; its texts then draw with the fallback face.
        logError("fonts: " + std::string(path) + " is not a font file (face " + std::to_string(faceIndex) +
                 " cannot be read), its texts are drawn with the fallback font");
        file = nullptr;
    }
    auto data = std::make_shared<const FontData>(std::string(path), faceIndex, std::move(file));
    cache_.emplace(std::move(key), data);
    return data;
}

std::shared_ptr<const FontData> FontData::load(std::string_view path, int faceIndex) {
    return servers().fonts.load(path, faceIndex);
}

} // namespace engine
