#include "engine/servers/font_server.h"

#include "engine/core/log.h"
#include "engine/servers/servers.h"

namespace engine {

std::shared_ptr<const FontData> FontServer::load(std::string_view path, int faceIndex) {
    auto key = std::make_pair(std::string(path), faceIndex);
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    std::filesystem::path p{std::string(path)};
    auto bytes = p.is_absolute() ? readWholeFile(p) : servers().storage.readDataFile(path);
    if (!bytes)
        logError("fonts: cannot read font file " + std::string(path));
    auto data =
        std::make_shared<const FontData>(std::string(path), faceIndex, bytes ? std::move(*bytes) : "");
    cache_.emplace(std::move(key), data);
    return data;
}

std::shared_ptr<const FontData> FontData::load(std::string_view path, int faceIndex) {
    return servers().fonts.load(path, faceIndex);
}

} // namespace engine
